// The level text reader: a tokenizer and a recursive reader of the few statements a level file
// holds, into a small tree of tables, texts and numbers; then the tree is checked against the
// level's shape and turned into a Level. Nothing in the text is ever run.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include "levelformat/levelfile.h"

namespace game::levels {

// These names are both the keys looked up in the file and the words used in error messages, so
// "enviroment" must keep this spelling: with any other, files that use the present key would be
// refused for an unknown list.
const char* listName(ListKind kind) {
    switch (kind) {
        case ListKind::blocks: return "blocks";
        case ListKind::coins: return "coins";
        case ListKind::spikes: return "spikes";
        case ListKind::enviroment: return "enviroment";
        case ListKind::enemies: return "enemies";
        case ListKind::flags: return "flags";
    }
    // Reached only when the value is none of the enumerators.
    return "";
}

// Searches by way of listName(), so the two directions cannot drift apart. The match is exact:
// "coins" is found, "Coins" is not. A new kind must also be added to kAllLists, or it is neither
// found here nor demanded by ShapeCheck::section().
std::optional<ListKind> listByName(std::string_view name) {
    for (ListKind k : kAllLists)
        if (name == listName(k)) return k;
    return std::nullopt;
}

// Hands out the member itself, not a copy, which lets ShapeCheck::section() fill the level in
// place.
std::vector<LevelItem>& Level::list(ListKind kind) {
    switch (kind) {
        case ListKind::blocks: return blocks;
        case ListKind::coins: return coins;
        case ListKind::spikes: return spikes;
        case ListKind::enviroment: return enviroment;
        case ListKind::enemies: return enemies;
        case ListKind::flags: return flags;
    }
    // A reference has to refer to something, so a value outside the enumerators falls back to
    // flags.
    return flags;
}

const std::vector<LevelItem>& Level::list(ListKind kind) const {
    // Casting const away works because the other overload only picks a member and changes nothing;
    // the result is const again for the caller. If that overload ever modified the level, this
    // call would break.
    return const_cast<Level*>(this)->list(kind);
}

std::string LevelError::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Walks the path one slash-separated part at a time and refuses it at the first bad part.
// "graphics/flags/flag.png" gives three good parts, while "graphics//flag.png" gives an empty
// second part and "graphics/../flag.png" a "..", so both fail.
bool isResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // equal to the size, and finds an empty part. For "a" the next start is 2 with a size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // Whether char is signed depends on the platform. As unsigned, a byte such as 0xC3 is
            // 195 and is refused for being above 0x7e everywhere. A space, 0x20, passes.
            auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u > 0x7e || c == '\'' || c == '"' || c == '\\') return false;
        }
        start = end + 1;
    }
    return true;
}

namespace {

// ---- the value tree

struct Node;
// Node holds a vector of Field and Field holds a Node by value, so one of the two must be declared
// before it is defined.
struct Field;

// One value of the text with the place where it began, which ShapeCheck later uses for its
// messages. `kind` tells which members count: number for numbers, text for texts, items and fields
// for tables. The texts are owned copies, so the tree does not depend on the level text.
struct Node {
    enum class Kind { table, text, number } kind = Kind::number;
    int line = 0, column = 0;
    double number = 0;
    std::string text;
    std::vector<Node> items;    // positional entries, element 1 first
    std::vector<Field> fields;  // named entries in file order
};

// A named entry. Its own line and column are those of the key, while the value carries its own, so
// a message can point at either the name or what was given for it.
struct Field {
    std::string key;
    int line = 0, column = 0;
    Node value;
};

// Returns a pointer into table.fields, valid only until that vector changes. Keys in one table are
// unique, because readTableBody() refuses a repeated one and readModule() replaces the value of an
// existing one, so the first match is the only match.
const Field* findField(const Node& table, std::string_view key) {
    for (const Field& f : table.fields)
        if (f.key == key) return &f;
    return nullptr;
}

// The reader stops at the first fault; every step returns false once `failed` is set.
struct Failure {
    bool failed = false;
    LevelError error;
    // Only the first call is recorded; later ones leave it alone, so the report names the original
    // fault and not one that followed from it. The constant false lets callers write `return
    // fail(...)` in a function that returns bool.
    bool fail(int line, int column, std::string message) {
        if (!failed) {
            failed = true;
            error = {line, column, std::move(message)};
        }
        return false;
    }
};

// ---- tokens

enum class Tok { name, text, number, open, close, comma, assign, dot, end, bad };

// `spelling` is a view into the level text, so the text must outlive the token; `text` is a copy.
// Which members are filled depends on `kind`, and a token of kind bad carries no position, since
// the failure holds it.
struct Token {
    Tok kind = Tok::bad;
    int line = 0, column = 0;
    std::string_view spelling;  // names, and the characters of a number
    std::string text;           // a quoted text without its quotes
    double number = 0;
};

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// Words of the script language that may not name a variable or field here. readModule() handles
// `return` and `local` itself before a statement's name is checked, so they reach this test only
// in the wrong place, as in `local return`.
bool isReservedWord(std::string_view w) {
    static constexpr std::string_view words[] = {
        "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
        "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};
    for (std::string_view r : words)
        if (w == r) return true;
    return false;
}

// Cuts the text into tokens on demand, in one forward pass. Faults go into the Failure shared with
// Reader, and the caller sees only Tok::bad. Bytes are consumed through advance(), apart from the
// byte-order mark, as otherwise line and column would no longer fit the position.
class Lexer {
public:
    Lexer(std::string_view text, const ReadLimits& limits, Failure& failure)
        : s_(text), limits_(limits), failure_(failure) {
        // A byte-order mark that a text editor put in front is no part of the level.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    // The next token; Tok::bad with the failure set when the text is malformed there.
    Token next() {
        // Blanks and comments go first, so the position stored in the token is that of its first
        // character and a text ending in a comment still yields a plain end token.
        if (!skipSpaceAndComments()) return bad();
        Token t;
        t.line = line_;
        t.column = column_;
        if (pos_ >= s_.size()) {
            t.kind = Tok::end;
            return t;
        }
        char c = s_[pos_];
        switch (c) {
            case '{':
                advance();
                t.kind = Tok::open;
                return t;
            case '}':
                advance();
                t.kind = Tok::close;
                return t;
            case ',':
                advance();
                t.kind = Tok::comma;
                return t;
            case '=':
                advance();
                t.kind = Tok::assign;
                return t;
            case '\'':
            case '"': return readText(t);
            default: break;
        }
        // A point starts a number only when a digit follows: `.5` is a number, the point in
        // `M.screenBounds` is a dot token. This test must come before the number test below, which
        // takes every remaining point.
        if (c == '.' && !(pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
            advance();
            t.kind = Tok::dot;
            return t;
        }
        // A minus sign gets here only when no second one follows, since `--` was already dealt
        // with as a comment. A lone `-` is then refused by readNumber() for having no digits.
        if (isDigit(c) || c == '.' || c == '-') return readNumber(t);
        if (isNameStart(c)) {
            std::size_t start = pos_;
            while (pos_ < s_.size() && isNameChar(s_[pos_])) advance();
            // The limit of 64 is fixed here and is not part of ReadLimits; a name of exactly 64
            // characters passes.
            if (pos_ - start > 64) {
                failure_.fail(t.line, t.column, "name too long");
                return bad();
            }
            t.kind = Tok::name;
            t.spelling = s_.substr(start, pos_ - start);
            return t;
        }
        auto u = static_cast<unsigned char>(c);
        // By now the byte can start no token, and only the message is left to choose. Control
        // bytes and those from 0x7f up are shown in hexadecimal, as they might not print: 0xC3
        // becomes "0xc3".
        if (c == ';') failure_.fail(t.line, t.column, "`;` does not belong in a level file");
        else if (u < 0x20 || u >= 0x7f) failure_.fail(t.line, t.column, "unexpected byte " + hex(u));
        else failure_.fail(t.line, t.column, std::string("unexpected `") + c + "`");
        return bad();
    }

private:
    static std::string hex(unsigned u) {
        static const char* digits = "0123456789abcdef";
        // Expects a value below 256, giving one digit for each half: 0x1f has halves 1 and 15, so
        // "0x1f".
        return std::string("0x") + digits[u >> 4] + digits[u & 15];
    }

    Token bad() {
        Token t;
        t.kind = Tok::bad;
        return t;
    }

    // Moves one byte on, keeping line and column: a line break is "\n", "\r" or "\r\n"; a
    // column counts characters, so the continuation bytes of a UTF-8 sequence add nothing.
    void advance() {
        // The position moves on first, so s_[pos_] in the next test is already the byte after c.
        // For "\r\n" the "\r" changes nothing and the "\n" counts the line, which makes one line
        // break of the pair.
        char c = s_[pos_++];
        if (c == '\n' || (c == '\r' && !(pos_ < s_.size() && s_[pos_] == '\n'))) {
            ++line_;
            column_ = 1;
        } else if (c == '\r') {
            // the "\n" that follows ends the line
        } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
            ++column_;
        }
    }

    // Returns false only for a comment that cannot be read, with the failure set; reaching the end
    // of the text is a success. The loop alternates between blanks and comments until neither is
    // found.
    bool skipSpaceAndComments() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                advance();
                continue;
            }
            if (c == '-' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '-') {
                // Keeps the start of the comment, so that an unclosed one is reported where it
                // opens and not at the end of the file.
                int line = line_, column = column_;
                if (s_.compare(pos_, 4, "--[[") != 0)
                    return failure_.fail(line, column,
                                         "only block comments --[[ ... ]] are read in a level file");
                // The first `]]` after the opening closes the comment; comments do not nest.
                // Searching from four bytes on also accepts the empty `--[[]]`.
                std::size_t close = s_.find("]]", pos_ + 4);
                if (close == std::string_view::npos)
                    return failure_.fail(line, column, "comment not closed with ]]");
                while (pos_ < close + 2) advance();
                continue;
            }
            break;
        }
        return true;
    }

    // Called with the position on the opening quote. The other kind of quote is ordinary inside
    // the text. An unclosed or overlong text is reported at its opening quote, a forbidden
    // character at its own place. Bytes from 0x80 up pass here; for filenames isResourcePath()
    // refuses them later.
    Token readText(Token& t) {
        char quote = s_[pos_];
        advance();
        std::size_t start = pos_;
        while (true) {
            if (pos_ >= s_.size()) {
                failure_.fail(t.line, t.column, "text not closed: the file ends inside it");
                return bad();
            }
            char c = s_[pos_];
            if (c == quote) break;
            if (c == '\n' || c == '\r') {
                failure_.fail(t.line, t.column, "text not closed on its line");
                return bad();
            }
            if (c == '\\') {
                failure_.fail(line_, column_, "escapes are not read in a level text");
                return bad();
            }
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                failure_.fail(line_, column_, "control character in a text");
                return bad();
            }
            // Counts bytes and is tested after the closing quote, so with the default limit a text
            // of exactly 256 bytes passes and a 257th byte is refused.
            if (pos_ - start >= limits_.maxTextLength) {
                failure_.fail(t.line, t.column, "text longer than " + std::to_string(limits_.maxTextLength));
                return bad();
            }
            advance();
        }
        t.kind = Tok::text;
        t.text.assign(s_.substr(start, pos_ - start));
        advance();  // the closing quote
        return t;
    }

    // Returns how many digits were passed, which may be none; the caller decides whether none is a
    // fault.
    std::size_t skipDigits() {
        std::size_t n = 0;
        while (pos_ < s_.size() && isDigit(s_[pos_])) {
            advance();
            ++n;
        }
        return n;
    }

    // -?digits[.digits][(e|E)[+-]digits], with at least one digit before or after the point.
    Token readNumber(Token& t) {
        std::size_t start = pos_;
        auto malformed = [&] {
            failure_.fail(t.line, t.column, "malformed number");
            return bad();
        };
        // Only a minus is taken as a sign. A plus is legal in the exponent alone, so `+5` never
        // reaches this method and is refused in next().
        if (s_[pos_] == '-') advance();
        std::size_t digits = 0;
        digits += skipDigits();
        if (pos_ < s_.size() && s_[pos_] == '.') {
            advance();
            digits += skipDigits();
        }
        // Digits on both sides of the point count together: `5.` and `.5` have one and pass, `-.`
        // has none and fails.
        if (digits == 0) return malformed();
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            advance();
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) advance();
            if (skipDigits() == 0) return malformed();
        }
        // The number must end where the token does. Without this, `12abc` would split into a
        // number and a name, and `0x10` into 0 and `x10`; `1.2.3` is stopped here too.
        if (pos_ < s_.size() && (isNameChar(s_[pos_]) || s_[pos_] == '.')) return malformed();
        std::string_view spelling = s_.substr(start, pos_ - start);
        if (spelling.size() > limits_.maxNumberLength) {
            failure_.fail(t.line, t.column,
                          "number longer than " + std::to_string(limits_.maxNumberLength) + " characters");
            return bad();
        }
        double value = 0;
        // from_chars uses no locale, so the point is the decimal sign whatever the program has
        // set. It also takes an explicit end, which matters because the spelling is a slice of the
        // text with no terminator after it.
        auto [end, ec] = std::from_chars(spelling.data(), spelling.data() + spelling.size(), value,
                                         std::chars_format::general);
        // Covers numbers too small as well as too large for a double: both 1e999 and 1e-999 end
        // here.
        if (ec == std::errc::result_out_of_range) {
            failure_.fail(t.line, t.column, "number out of range");
            return bad();
        }
        if (ec != std::errc() || end != spelling.data() + spelling.size()) return malformed();
        // The limit itself is allowed: with the default of 1e6, 1000000 passes and 1000000.5 does
        // not. The sign plays no part, so -2000000 is refused as well.
        if (!std::isfinite(value) || std::fabs(value) > limits_.maxMagnitude) {
            failure_.fail(t.line, t.column,
                          "number too large (more than " + formatNumber(limits_.maxMagnitude) + ")");
            return bad();
        }
        t.kind = Tok::number;
        t.spelling = spelling;
        t.number = value;
        return t;
    }

    std::string_view s_;
    const ReadLimits& limits_;
    Failure& failure_;
    std::size_t pos_ = 0;
    int line_ = 1, column_ = 1;
};

// ---- statements and tables

class Reader {
public:
    // The lexer keeps references to `limits` and to this object's failure_, so the limits must
    // outlive the reader, and a copied reader would have a lexer reporting into the original.
    Reader(std::string_view text, const ReadLimits& limits)
        : limits_(limits), lexer_(text, limits, failure_) {}

    // Reads every statement up to and including the final `return NAME`; the returned table.
    std::optional<Node> readModule() {
        struct Variable {
            std::string name;
            Node value;
        };
        std::vector<Variable> variables;
        // The pointer refers into `variables` and is good only until an element is added, so it
        // must not be kept from one statement to the next.
        auto find = [&](std::string_view name) -> Variable* {
            for (Variable& v : variables)
                if (v.name == name) return &v;
            return nullptr;
        };
        while (true) {
            Token t = take();
            if (t.kind == Tok::bad) return std::nullopt;
            if (t.kind == Tok::end) {
                failure_.fail(t.line, t.column, "the level text ends without `return`");
                return std::nullopt;
            }
            if (t.kind != Tok::name) {
                failure_.fail(t.line, t.column, "expected a statement, found " + describe(t));
                return std::nullopt;
            }
            if (t.spelling == "return") {
                Token name = take();
                if (!expectVariableName(name)) return std::nullopt;
                Variable* v = find(name.spelling);
                if (!v) {
                    failure_.fail(name.line, name.column,
                                  "returns `" + std::string(name.spelling) + "`, which is never set");
                    return std::nullopt;
                }
                // The end must follow directly, so a second statement or even a stray comma after
                // `return M` refuses the whole text. Comments and blanks are skipped by the lexer
                // and may follow.
                Token after = take();
                if (after.kind == Tok::bad) return std::nullopt;
                if (after.kind != Tok::end) {
                    failure_.fail(after.line, after.column, "nothing may follow `return`");
                    return std::nullopt;
                }
                // The variables are dropped on return, so the tree can be moved out instead of
                // copied.
                return std::move(v->value);
            }
            bool isLocal = t.spelling == "local";
            // Without `local` the token already taken is the name itself. A `local` variable is
            // then stored like any other.
            Token name = isLocal ? take() : t;
            if (!expectVariableName(name)) return std::nullopt;
            Token op = take();
            // After `local` a dot is not accepted: `local M.a = 1` falls through to the test for
            // `=` and is refused there.
            if (op.kind == Tok::dot && !isLocal) {
                // NAME.FIELD = value: a field set on a table assigned before.
                Token key = take();
                if (!expectVariableName(key)) return std::nullopt;
                if (!expect(Tok::assign, "`=`")) return std::nullopt;
                Variable* v = find(name.spelling);
                if (!v || v->value.kind != Node::Kind::table) {
                    failure_.fail(name.line, name.column,
                                  "`" + std::string(name.spelling) + "` is not a table here");
                    return std::nullopt;
                }
                // Depth 2, because the table being extended is already the first level. The value
                // is thus held to the same nesting limit as if it stood inside that table's
                // braces.
                auto value = readValue(2);
                if (!value) return std::nullopt;
                Field* existing = nullptr;
                for (Field& f : v->value.fields)
                    if (f.key == key.spelling) existing = &f;
                if (existing) {
                    existing->value = std::move(*value);  // a later assignment replaces
                } else {
                    // Counts named and positional entries together, as readTableBody() does, so a
                    // table cannot outgrow its limit by assignments made after its closing brace.
                    if (v->value.fields.size() + v->value.items.size() >= limits_.maxTableEntries) {
                        failure_.fail(key.line, key.column, "too many entries in one table");
                        return std::nullopt;
                    }
                    v->value.fields.push_back(
                        {std::string(key.spelling), key.line, key.column, std::move(*value)});
                }
                continue;
            }
            if (op.kind == Tok::bad) return std::nullopt;
            if (op.kind != Tok::assign) {
                failure_.fail(op.line, op.column, "expected `=`, found " + describe(op));
                return std::nullopt;
            }
            // Any value is accepted here, even a number; ShapeCheck::level() refuses it if that is
            // what the module returns.
            auto value = readValue(1);
            if (!value) return std::nullopt;
            if (Variable* v = find(name.spelling)) {
                v->value = std::move(*value);
            } else {
                // Only new names count towards the 16; assigning to a known name again is not
                // limited here.
                if (variables.size() >= 16) {
                    failure_.fail(name.line, name.column, "too many names in one level file");
                    return std::nullopt;
                }
                variables.push_back({std::string(name.spelling), std::move(*value)});
            }
        }
    }

    const LevelError& error() const { return failure_.error; }
    bool failed() const { return failure_.failed; }

private:
    // Gives the token held by peek() first, if there is one. It is moved out, so a reference
    // obtained from peek() must not be read after this call.
    Token take() {
        if (peeked_) {
            peeked_ = false;
            return std::move(peek_);
        }
        return lexer_.next();
    }
    // Looks one token ahead without consuming it; calling it again returns the same token. The
    // reference is to peek_, which the next fresh peek overwrites.
    const Token& peek() {
        if (!peeked_) {
            peek_ = lexer_.next();
            peeked_ = true;
        }
        return peek_;
    }

    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Tok::name: return "`" + std::string(t.spelling) + "`";
            case Tok::text: return "a text";
            case Tok::number: return "a number";
            case Tok::open: return "`{`";
            case Tok::close: return "`}`";
            case Tok::comma: return "`,`";
            case Tok::assign: return "`=`";
            case Tok::dot: return "`.`";
            case Tok::end: return "the end of the text";
            case Tok::bad: return "a fault";
        }
        return "?";
    }

    bool expect(Tok kind, const char* what) {
        Token t = take();
        // A bad token has already set the failure, so there is nothing to add. The same test opens
        // the other steps that take a token.
        if (t.kind == Tok::bad) return false;
        if (t.kind != kind)
            return failure_.fail(t.line, t.column,
                                 std::string("expected ") + what + ", found " + describe(t));
        return true;
    }

    bool expectVariableName(const Token& t) {
        if (t.kind == Tok::bad) return false;
        if (t.kind != Tok::name)
            return failure_.fail(t.line, t.column, "expected a name, found " + describe(t));
        if (isReservedWord(t.spelling))
            return failure_.fail(t.line, t.column,
                                 "`" + std::string(t.spelling) + "` cannot be used as a name");
        return true;
    }

    // Counts over the whole file and never goes down: values of a variable that is later replaced
    // still use up the budget. This bounds the size of the trees where the limit per table alone
    // would not.
    bool countValue(const Token& t) {
        if (++values_ > limits_.maxValues)
            return failure_.fail(t.line, t.column, "too many values in one level file");
        return true;
    }

    // A table, a text or a number; depth counts the tables around it, this one included.
    std::optional<Node> readValue(int depth) {
        Token t = take();
        if (t.kind == Tok::bad) return std::nullopt;
        Node node;
        node.line = t.line;
        node.column = t.column;
        if (!countValue(t)) return std::nullopt;
        switch (t.kind) {
            case Tok::text:
                node.kind = Node::Kind::text;
                node.text = std::move(t.text);
                return node;
            case Tok::number:
                node.kind = Node::Kind::number;
                node.number = t.number;
                return node;
            case Tok::open:
                node.kind = Node::Kind::table;
                // Only tables are held to the depth, and before their entries are read. This
                // bounds the recursion, so a text full of opening braces ends in an error instead
                // of using up the stack.
                if (depth > limits_.maxDepth) {
                    failure_.fail(t.line, t.column,
                                  "tables nested deeper than " + std::to_string(limits_.maxDepth));
                    return std::nullopt;
                }
                if (!readTableBody(node, depth)) return std::nullopt;
                return node;
            case Tok::name:
                failure_.fail(t.line, t.column,
                              "expected a table, text or number, found `" + std::string(t.spelling) +
                                  "` (a level file names nothing)");
                return std::nullopt;
            default:
                failure_.fail(t.line, t.column, "expected a table, text or number, found " + describe(t));
                return std::nullopt;
        }
    }

    // After "{": entries separated by commas, a comma after the last one allowed, then "}".
    bool readTableBody(Node& table, int depth) {
        while (true) {
            const Token& p = peek();
            if (p.kind == Tok::bad) return false;
            // Handles both the empty table and a comma after the last entry. It stands before the
            // count, so a table with exactly the maximum number of entries can still close.
            if (p.kind == Tok::close) {
                take();
                return true;
            }
            if (table.items.size() + table.fields.size() >= limits_.maxTableEntries)
                return failure_.fail(
                    p.line, p.column,
                    "more than " + std::to_string(limits_.maxTableEntries) + " entries in one table");
            if (p.kind == Tok::name) {
                // The key has to be taken before the next peek, as only one token is held ahead. A
                // name is always a key here; if no `=` follows, it stood where a value belongs and
                // the fault is reported at the name.
                Token key = take();
                if (isReservedWord(key.spelling))
                    return failure_.fail(key.line, key.column,
                                         "`" + std::string(key.spelling) + "` cannot be a field name");
                const Token& after = peek();
                if (after.kind == Tok::bad) return false;
                if (after.kind != Tok::assign)
                    return failure_.fail(key.line, key.column,
                                         "expected a table, text or number, found `" +
                                             std::string(key.spelling) + "` (a level file names nothing)");
                take();
                // Stricter than an assignment such as `M.a = 1`, which replaces: inside one pair
                // of braces a repeated key is a fault.
                if (findField(table, key.spelling))
                    return failure_.fail(key.line, key.column,
                                         "field `" + std::string(key.spelling) + "` given twice");
                auto value = readValue(depth + 1);
                if (!value) return false;
                table.fields.push_back({std::string(key.spelling), key.line, key.column, std::move(*value)});
            } else {
                auto value = readValue(depth + 1);
                if (!value) return false;
                table.items.push_back(std::move(*value));
            }
            Token sep = take();
            if (sep.kind == Tok::bad) return false;
            if (sep.kind == Tok::close) return true;
            if (sep.kind != Tok::comma)
                return failure_.fail(sep.line, sep.column, "expected `,` or `}`, found " + describe(sep));
        }
    }

    const ReadLimits& limits_;
    Failure failure_;
    Lexer lexer_;
    Token peek_;
    bool peeked_ = false;
    std::size_t values_ = 0;
};

// ---- the level's shape

class ShapeCheck {
public:
    explicit ShapeCheck(Failure& failure) : failure_(failure) {}

    // The module's own fields and screenBounds are checked before the section, so with faults in
    // both, the one in screenBounds is reported even if it stands later in the file.
    bool level(const Node& module, Level& out) {
        if (module.kind != Node::Kind::table) return fail(module, "the level text returns no table");
        if (module.items.empty()) return fail(module, "no level section (element 1) in the module");
        if (module.items.size() > 1) return fail(module.items[1], "a level module holds one section only");
        for (const Field& f : module.fields)
            if (f.key != "screenBounds")
                return failure_.fail(f.line, f.column, "unknown field `" + f.key + "` in the level module");
        const Field* bounds = findField(module, "screenBounds");
        if (!bounds) return fail(module, "`screenBounds` missing");
        if (!numberPair(bounds->value, "screenBounds", out.screenBounds[0], out.screenBounds[1]))
            return false;
        return section(module.items[0], out);
    }

private:
    bool fail(const Node& at, std::string message) {
        return failure_.fail(at.line, at.column, std::move(message));
    }

    // Both outputs are written only after every check has passed. `what` is used in the messages
    // alone, which lets screenBounds and position share this method.
    bool numberPair(const Node& n, const std::string& what, double& a, double& b) {
        if (n.kind != Node::Kind::table || !n.fields.empty() || n.items.size() != 2)
            return fail(n, "`" + what + "` must be a list of two numbers");
        for (const Node& e : n.items)
            if (e.kind != Node::Kind::number) return fail(e, "`" + what + "` holds a non-number");
        a = n.items[0].number;
        b = n.items[1].number;
        return true;
    }

    bool section(const Node& s, Level& out) {
        if (s.kind != Node::Kind::table) return fail(s, "the level section is not a table");
        if (!s.items.empty()) return fail(s.items[0], "the level section holds only named lists");
        // Unknown names are looked for before missing lists, so a misspelt `coin = {...}` is
        // reported as unknown at its own place and not as a missing `coins`.
        for (const Field& f : s.fields)
            if (!listByName(f.key))
                return failure_.fail(f.line, f.column, "unknown list `" + f.key + "` in the level section");
        for (ListKind kind : kAllLists) {
            const Field* f = findField(s, listName(kind));
            if (!f) return fail(s, std::string("list `") + listName(kind) + "` missing");
            if (!list(f->value, kind, out.list(kind))) return false;
        }
        return true;
    }

    // An empty list is fine: `{}` leaves `out` without items. Items are appended, so `out` is
    // expected to be empty at the start, and the order of the file is kept.
    bool list(const Node& l, ListKind kind, std::vector<LevelItem>& out) {
        std::string name = listName(kind);
        if (l.kind != Node::Kind::table) return fail(l, "`" + name + "` is not a list");
        if (!l.fields.empty())
            return failure_.fail(l.fields[0].line, l.fields[0].column,
                                 "`" + name + "` is a list: it has no named fields");
        out.reserve(l.items.size());
        for (const Node& n : l.items) {
            LevelItem item;
            if (!levelItem(n, kind, item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }

    // Refuses fields that do not belong first, then missing ones, then values of the wrong kind.
    // For lists other than enemies, allowedMovement and speed keep their default of 0.
    bool levelItem(const Node& n, ListKind kind, LevelItem& out) {
        const bool enemy = kind == ListKind::enemies;
        std::string where = std::string("an item of `") + listName(kind) + "`";
        if (n.kind != Node::Kind::table) return fail(n, where + " is not a record");
        if (!n.items.empty()) return fail(n.items[0], where + " holds only named fields");
        for (const Field& f : n.fields) {
            bool known = f.key == "filename" || f.key == "type" || f.key == "position";
            bool enemyField = f.key == "allowedMovement" || f.key == "speed";
            if (enemyField && !enemy)
                return failure_.fail(f.line, f.column,
                                     "`" + f.key + "` belongs to enemies only, not to " + where);
            if (!known && !enemyField)
                return failure_.fail(f.line, f.column, "unknown field `" + f.key + "` in " + where);
        }
        const Field* filename = findField(n, "filename");
        const Field* type = findField(n, "type");
        const Field* position = findField(n, "position");
        if (!filename) return fail(n, where + " has no `filename`");
        if (!type) return fail(n, where + " has no `type`");
        if (!position) return fail(n, where + " has no `position`");
        if (filename->value.kind != Node::Kind::text)
            return fail(filename->value, "`filename` must be a text");
        if (!isResourcePath(filename->value.text))
            return fail(filename->value,
                        "`filename` is not a plain relative resource path: '" + filename->value.text + "'");
        // Any text the lexer let through is accepted as a type, an empty one included; whether the
        // word is known is not checked here.
        if (type->value.kind != Node::Kind::text) return fail(type->value, "`type` must be a text");
        if (!numberPair(position->value, "position", out.position.x, out.position.y)) return false;
        out.filename = filename->value.text;
        out.type = type->value.text;
        if (enemy) {
            const Field* allowed = findField(n, "allowedMovement");
            const Field* speed = findField(n, "speed");
            if (!allowed) return fail(n, "an enemy has no `allowedMovement`");
            if (!speed) return fail(n, "an enemy has no `speed`");
            if (allowed->value.kind != Node::Kind::number)
                return fail(allowed->value, "`allowedMovement` must be a number");
            if (speed->value.kind != Node::Kind::number)
                return fail(speed->value, "`speed` must be a number");
            out.allowedMovement = allowed->value.number;
            out.speed = speed->value.number;
        }
        return true;
    }

    Failure& failure_;
};

}  // namespace

// Works in two stages: Reader builds the tree from the text, ShapeCheck turns the tree into a
// level. A fault of shape is therefore reported only for a text whose grammar is right throughout.
ReadResult readLevelText(std::string_view text, const ReadLimits& limits) {
    ReadResult result;
    // Tested before anything is read; a text of exactly the maximum size is still accepted.
    if (text.size() > limits.maxTextBytes) {
        result.error = {1, 1, "level text larger than " + std::to_string(limits.maxTextBytes) + " bytes"};
        return result;
    }
    Reader reader(text, limits);
    std::optional<Node> module = reader.readModule();
    if (!module) {
        result.error = reader.error();
        // Gives a refusal a message and a position even if no step had recorded one.
        if (result.error.message.empty()) result.error = {1, 1, "unreadable level text"};
        return result;
    }
    // A fresh record for the second stage; the reader's own stays with the reader.
    Failure failure;
    Level level;
    ShapeCheck check(failure);
    if (!check.level(*module, level)) {
        result.error = failure.error;
        return result;
    }
    // Set only here, after both stages have passed, so ok() is never true for a level that was
    // partly filled.
    result.level = std::move(level);
    return result;
}

}  // namespace game::levels
