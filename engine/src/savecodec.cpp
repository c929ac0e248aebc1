#include "engine/savecodec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The IV: fresh random bytes from the system's generator where it has one, so that a start
// does not set up OpenSSL's own generator (several milliseconds) for nine small files; from
// OpenSSL's otherwise, or when the system gives too few.
bool randomIv(unsigned char* out, std::size_t n) {
#if defined(__linux__)
    if (getrandom(out, n, 0) == static_cast<ssize_t>(n)) return true;
#endif
    return RAND_bytes(out, static_cast<int>(n)) == 1;
}

// AES-256-CBC, looked up in OpenSSL's providers once for the life of the process rather than on
// every record read or written (each lookup walks the providers' names). The built-in table's
// entry if the lookup fails.
const EVP_CIPHER* aes256cbc() {
    static const EVP_CIPHER* const cipher = [] {
        const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        return fetched ? fetched : EVP_aes_256_cbc();
    }();
    return cipher;
}

// The key derivation's fixed parameters. Changing either makes every existing save unreadable.
constexpr std::string_view kKeySalt = "zinnoa-run/save-records/v1";
constexpr int kKeyIterations = 100000;

constexpr size_t kIvSize = 16;
constexpr size_t kBlockSize = 16;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Most records hold integers only; they are written without a converted copy.
bool holdsFloats(const nlohmann::json& value) {
    if (value.is_number_float()) return true;
    if (value.is_structured())
        for (const auto& v : value)
            if (holdsFloats(v)) return true;
    return false;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = byte(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = byte(i) << 16 | byte(i + 1) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // a letter after padding
            v[k] = base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        uint32_t n = static_cast<uint32_t>(v[0]) << 18 | static_cast<uint32_t>(v[1]) << 12 |
                     static_cast<uint32_t>(v[2]) << 6 | static_cast<uint32_t>(v[3]);
        // Padding must follow zero bits, so that every text has one decoding only.
        if (pad == 1 && (n & 0xFF) != 0) return std::nullopt;
        if (pad == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        out += static_cast<char>((n >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

nlohmann::json wholeNumbersAsIntegers(const nlohmann::json& value) {
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
            return static_cast<int64_t>(d);
        return value;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = wholeNumbersAsIntegers(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(wholeNumbersAsIntegers(v));
        return out;
    }
    return value;
}

int nestingDepth(const nlohmann::json& value) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *v) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::optional<nlohmann::json> parseRecordJson(std::string_view text) {
    struct TooDeep {};
    // The parser keeps its own stack (no recursion); it stops at the first level too many. It
    // counts the levels around a value, so an object or list opening at depth d nests d + 1 deep.
    auto limit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth >= kMaxRecordDepth) throw TooDeep{};
        return true;
    };
    try {
        auto value = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

SaveCodec::Key SaveCodec::deriveKey(std::string_view passphrase) {
    Key key{};
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(kKeySalt.data()),
                          static_cast<int>(kKeySalt.size()), kKeyIterations, EVP_sha256(),
                          static_cast<int>(key.size()), key.data()) != 1)
        throw std::runtime_error("save codec: key derivation failed");
    return key;
}

SaveCodec::SaveCodec(std::string_view passphrase) : key_(deriveKey(passphrase)) {}

SaveCodec::SaveCodec(const Key& key) : key_(key) {}

SaveCodec::~SaveCodec() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::string SaveCodec::encipher(std::string_view plain) const {
    std::string bytes(kIvSize + plain.size() + kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    if (!randomIv(out, kIvSize))
        throw std::runtime_error("save codec: no random bytes for the IV");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len1 = 0, len2 = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), aes256cbc(), nullptr, key_.data(), out) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out + kIvSize, &len1,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + kIvSize + len1, &len2) != 1)
        throw std::runtime_error("save codec: encipher failed");
    bytes.resize(kIvSize + static_cast<size_t>(len1 + len2));
    return base64Encode(bytes);
}

std::optional<std::string> SaveCodec::decipher(std::string_view base64) const {
    auto bytes = base64Decode(trimmed(base64));
    // At least the IV and one block; the cipher text is whole blocks.
    if (!bytes || bytes->size() < kIvSize + kBlockSize || (bytes->size() - kIvSize) % kBlockSize)
        return std::nullopt;
    if (bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes->data());
    const size_t cipherSize = bytes->size() - kIvSize;
    std::string plain(cipherSize + kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len1 = 0, len2 = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), aes256cbc(), nullptr, key_.data(), in) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &len1, in + kIvSize, static_cast<int>(cipherSize)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + len1, &len2) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;  // bad padding: damaged, or another pass phrase
    }
    plain.resize(static_cast<size_t>(len1 + len2));
    return plain;
}

std::string SaveCodec::encode(const nlohmann::json& record) const {
    if (nestingDepth(record) > kMaxRecordDepth)
        throw std::invalid_argument("save codec: a record nested deeper than a record can be");
    // error_handler::replace: a text with broken UTF-8 is written with replacement characters
    // rather than failing the save.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    if (!holdsFloats(record)) return encipher(record.dump(-1, ' ', false, replace));
    return encipher(wholeNumbersAsIntegers(record).dump(-1, ' ', false, replace));
}

std::optional<nlohmann::json> SaveCodec::decode(std::string_view text) const {
    try {
        auto plain = decipher(text);
        if (!plain) return std::nullopt;
        auto value = parseRecordJson(*plain);
        if (!value || !value->is_object()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace engine
