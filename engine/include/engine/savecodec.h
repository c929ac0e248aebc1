#pragma once
// The save encoding: how a record (a JSON object) becomes the one line of text kept in its file,
// and back.
//
//   file text = Base64( IV[16] || AES-256-CBC(key, IV, JSON text, PKCS#7 padding) )
//
// Standard Base64 alphabet with '=' padding, no line breaks. The IV is fresh random bytes for
// every encoding, so two encodings of one record differ. The 32-byte key is derived from the
// pass phrase with PBKDF2-HMAC-SHA256 (the salt and iteration count are fixed in savecodec.cpp,
// the one place that names them), once, when the codec is made: make one codec per process and
// keep it. The codec never logs and never shows the pass phrase or the key.
//
// Decoding never throws: any text that is not exactly such a line of a JSON object (empty,
// truncated, not Base64, enciphered with another pass phrase, not JSON, JSON but not an object,
// nested deeper than kMaxRecordDepth) gives nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Records are a few levels deep (an object of lists of objects); a text nested deeper is not a
// record, and nothing that walks a value by recursion ever sees one.
inline constexpr int kMaxRecordDepth = 16;

// Parses JSON text of at most kMaxRecordDepth levels, without recursion; nothing when it is not
// JSON or is nested deeper.
std::optional<nlohmann::json> parseRecordJson(std::string_view text);
// How deeply a value nests (a number 0, an empty object 1, an object holding a list 2), found
// without recursion.
int nestingDepth(const nlohmann::json& value);

class SaveCodec {
public:
    using Key = std::array<unsigned char, 32>;
    // The key a pass phrase gives (this is the slow step, a few tens of ms): the build derives it
    // once, so the game need not.
    static Key deriveKey(std::string_view passphrase);

    // Derives the key from the pass phrase.
    explicit SaveCodec(std::string_view passphrase);
    // Takes a key made by deriveKey.
    explicit SaveCodec(const Key& key);
    ~SaveCodec();
    SaveCodec(const SaveCodec&) = delete;
    SaveCodec& operator=(const SaveCodec&) = delete;

    // A record as its file text. Whole numbers are written as integers (5, never 5.0), also
    // when they are held as floating-point values. Throws std::invalid_argument for a value
    // nested deeper than kMaxRecordDepth.
    std::string encode(const nlohmann::json& record) const;
    // The record held by a file text; nothing when the text is not a valid encoding of a JSON
    // object under this codec's pass phrase. Whitespace around the text (a final line break) is
    // ignored.
    std::optional<nlohmann::json> decode(std::string_view text) const;

    // The two halves of the encoding, for any text.
    std::string encipher(std::string_view plain) const;
    std::optional<std::string> decipher(std::string_view base64) const;

private:
    Key key_{};
};

// Standard Base64 with padding and without line breaks.
std::string base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, correct '=' padding, length a multiple of 4.
std::optional<std::string> base64Decode(std::string_view text);

// A copy of the JSON value in which every floating-point number that holds a whole value (and
// fits a 64-bit integer) is an integer.
nlohmann::json wholeNumbersAsIntegers(const nlohmann::json& value);

}  // namespace engine
