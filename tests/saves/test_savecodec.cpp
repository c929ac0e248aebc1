// The save encoding on its own: Base64, the cipher and the JSON, and how decoding fails.
#include <gtest/gtest.h>

#include <string>

#include "engine/savecodec.h"

namespace {

using nlohmann::json;

// Built on first use and shared by the tests after that.
// TheSamePassPhraseReadsWhatAnotherCodecWrote repeats this phrase letter for letter, so the two
// must change together.
const engine::SaveCodec& codec() {
    static engine::SaveCodec c("test-only:pass/phrase#27chr");
    return c;
}

// Differs from codec() only in its phrase, for a text that is well formed but enciphered under
// another key.
const engine::SaveCodec& otherCodec() {
    static engine::SaveCodec c("test-only:another/phrase#27");
    return c;
}

// The last case reaches the two letters that are not alphanumeric: the bits of fb ff split into
// 62, 63 and 60, giving "+/8=".
TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::base64Encode(c.bytes), c.text) << "bytes of " << c.text;
        auto back = engine::base64Decode(c.text);
        // The empty text must give an empty string, not an empty optional, so presence is checked
        // before content.
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.bytes) << c.text;
    }
}

// Each byte string has exactly one accepted text. "Zg==" is "f"; "Zh==" would give the same byte
// but leaves a 1 among the four unused bits, so it is refused, as is "Zm9=" with its two.
TEST(Base64, RejectsEverythingButCanonicalText) {
    for (const char* bad :
         {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zm 9v", "Zm8=Zm8=", "Zh==", "Zm9=", "Zm9v\n", "=Zm9"}) {
        EXPECT_FALSE(engine::base64Decode(bad)) << '"' << bad << '"';
    }
}

TEST(SaveCodec, RoundTripsARecordAndWritesWholeNumbersAsIntegers) {
    json record = {{"coins", 7.0},
                   {"speed", 2.5},
                   {"besttime", ""},
                   {"list", {1.0, json{{"isbought", 1.0}}}},
                   {"big", 1e15}};
    auto back = codec().decode(codec().encode(record));
    ASSERT_TRUE(back);
    EXPECT_TRUE((*back)["coins"].is_number_integer());
    EXPECT_EQ((*back)["coins"], 7);
    EXPECT_TRUE((*back)["list"][0].is_number_integer());
    EXPECT_TRUE((*back)["list"][1]["isbought"].is_number_integer());
    EXPECT_TRUE((*back)["big"].is_number_integer());
    EXPECT_DOUBLE_EQ((*back)["speed"].get<double>(), 2.5);
    EXPECT_TRUE((*back)["besttime"].is_string());
    EXPECT_EQ((*back)["besttime"], "");

    auto plain = codec().decipher(codec().encode(record));
    ASSERT_TRUE(plain);
    // The comma shows that the number ends there: 7.0 would have left ".0" before it. It follows
    // because the keys are written in sorted order, with "list" after "coins".
    EXPECT_NE(plain->find("\"coins\":7,"), std::string::npos) << *plain;
}

TEST(SaveCodec, EachEncodingHasAFreshIvAndShowsNothingOfTheRecord) {
    json record = {{"playerscoins", 1234}, {"besttime", "secret-looking-value"}};
    std::string a = codec().encode(record), b = codec().encode(record);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("playerscoins"), std::string::npos);
    EXPECT_EQ(a.find("1234"), std::string::npos);
    EXPECT_EQ(a.find('\n'), std::string::npos);
    // IV (16 bytes) + two cipher blocks for this short JSON, in Base64.
    auto bytes = engine::base64Decode(a);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size() % 16, 0u);
    // A lower bound: the IV and a single block.
    EXPECT_GE(bytes->size(), 32u);
}

// base64Decode refuses "Zm9v\n" by itself, so decode has to drop the white space first; a save
// file ends in a line break.
TEST(SaveCodec, ToleratesALineBreakAroundTheText) {
    std::string text = codec().encode(json{{"a", 1}});
    EXPECT_TRUE(codec().decode(text + "\n"));
    EXPECT_TRUE(codec().decode(text + "\r\n"));
    EXPECT_TRUE(codec().decode("  " + text));
}

TEST(SaveCodec, DecodingFailsCleanlyOnAnythingElse) {
    // 18 characters of JSON fill two blocks, so with the IV this is 48 bytes, or 64 letters
    // without '='. Half of it is 24 bytes, no whole number of blocks, and the sixth letter from
    // the end is cipher text, not padding.
    const std::string good = codec().encode(json{{"a", 1}, {"b", "text"}});
    const std::string ivOnly = engine::base64Encode(std::string(16, 'x'));
    const std::string notWholeBlocks = engine::base64Encode(std::string(16 + 20, 'x'));
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank line", "\n"},
        {"not Base64", "this is not base64 at all!"},
        {"truncated at half", good.substr(0, good.size() / 2)},
        {"truncated by one block", good.substr(0, good.size() - 24)},
        {"one character changed",
         std::string(good).replace(good.size() - 6, 1, good[good.size() - 6] == 'A' ? "B" : "A")},
        {"IV only", ivOnly},
        {"not whole blocks", notWholeBlocks},
        {"another pass phrase", otherCodec().encode(json{{"a", 1}})},
        {"not JSON", codec().encipher("hello, world")},
        {"JSON but an array", codec().encipher("[1,2,3]")},
        {"JSON but a number", codec().encipher("42")},
        {"JSON but a text", codec().encipher("\"text\"")},
        {"JSON with trailing rubbish", codec().encipher("{\"a\":1} x")},
        {"broken UTF-8 inside a text", codec().encipher("{\"a\":\"\xff\xfe\"}")},
        {"plain JSON, not enciphered", "{\"a\":1}"},
    };
    for (const auto& c : cases) {
        std::optional<json> out;
        // A throw would leave out empty and satisfy the next check, so it has to be caught here.
        EXPECT_NO_THROW(out = codec().decode(c.text)) << c.what;
        EXPECT_FALSE(out) << c.what;
    }
}

TEST(SaveCodec, TheSamePassPhraseReadsWhatAnotherCodecWrote) {
    // A separate object shares no state with codec(), so the phrase and the text alone must be
    // enough to decode.
    engine::SaveCodec second("test-only:pass/phrase#27chr");
    auto back = second.decode(codec().encode(json{{"a", 1}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (json{{"a", 1}}));
}

}  // namespace
