/*
 * Feeds translation bundles to the localization tables, from lists in memory and from files, and
 * reads the texts back by language and key. Loading fills one table per language, SetLocale
 * chooses the table that GetText reads, and listeners hear of the change. Broken bundles are
 * checked through both the return value and the captured log. The later tests cover how language
 * names and locale tags are parsed and whether the shipped bundles are complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/app/shell/language.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"

namespace rv {
namespace {

// The static calls work on tables that outlive a single test, so they are cleared on both sides to
// keep one test's texts out of the next.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::Clear(); }
    void TearDown() override { Localization::Clear(); }
    static const std::string& textOf(ELanguage language, const std::string& key) {
        // A missing language or key throws here and fails the test, where operator[] would quietly
        // add an empty entry.
        return Localization::Locales().at(language).at(key);
    }
};

// The flat layout is a language count, the language names, then records of key, number of texts
// and that many pairs of language position and text. Here "hello" has two: position 0 is English
// with "Hello", position 1 is ChineseSimplified with "Hallo".
const std::vector<std::string> kHello = {"2", "English", "ChineseSimplified", "hello", "2", "0", "Hello", "1", "Hallo"};

TEST_F(LocalizationTest, ABundleFillsOneTablePerLanguageUnderUpperCaseKeys) {
    ASSERT_TRUE(LoadTranslations(kHello, "hello"));
    EXPECT_EQ(textOf(ELanguage::English, "HELLO"), "Hello");
    EXPECT_EQ(textOf(ELanguage::ChineseSimplified, "HELLO"), "Hallo");

    EXPECT_TRUE(Localization::IsCurrentLocale(ELanguage::ChineseSimplified)) << "the language before SetLocale";
    Localization::SetLocale(ELanguage::English);
    // Keys are stored in upper case and looked up in any case; an unknown key comes back as typed
    // inside the marker text.
    for (const char* key : {"hello", "Hello", "HELLO"}) EXPECT_EQ(Localization::GetText(key), "Hello") << key;
    EXPECT_EQ(Localization::GetText("Missing_Key"), "UNLOCALIZED (Missing_Key)");

    Localization::SetLocale(ELanguage::French);
    EXPECT_EQ(Localization::GetText("hello"), "Hello") << "a language without a table reads English";
}

TEST_F(LocalizationTest, LaterBundlesOverrideAndEmptyTextsLeaveKeysUntranslated) {
    LoadTranslations(kHello, "first");
    // Positions belong to their own bundle: here 0 is German and 1 is English, the reverse of what
    // a reader of the first bundle might expect. "hello" replaces the English text with "Hi", and
    // both German texts are empty.
    const std::vector<std::string> second = {"2", "German", "English", "hello", "2", "0", "", "1", "Hi",
                                             "bye", "1", "0", ""};
    ASSERT_TRUE(LoadTranslations(second, "second"));
    EXPECT_EQ(textOf(ELanguage::English, "HELLO"), "Hi");

    // The German table exists but holds nothing: German shows the missing-key text, not English.
    Localization::SetLocale(ELanguage::German);
    EXPECT_TRUE(Localization::Locales().at(ELanguage::German).empty());
    EXPECT_EQ(Localization::GetText("Hello"), "UNLOCALIZED (Hello)");
}

TEST_F(LocalizationTest, MalformedBundlesKeepWhatCameBeforeTheFault) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        bool keepsFirstRecord;
    };
    // The first two rows fail in the list of languages, so nothing is kept. In the others record
    // "a" is complete before the fault in "b": one row, for example, announces 3 texts and
    // supplies a single pair, and another uses position 1 where the only language is at 0.
    const std::vector<Case> cases = {
        {"count not a number", {"two", "English"}, false},
        {"more languages than entries", {"5", "English"}, false},
        {"record without count", {"1", "English", "a", "1", "0", "A", "b"}, true},
        {"count past the end", {"1", "English", "a", "1", "0", "A", "b", "3", "0", "B"}, true},
        {"negative count", {"1", "English", "a", "1", "0", "A", "b", "-1"}, true},
        {"language position out of range", {"1", "English", "a", "1", "0", "A", "b", "1", "1", "B"}, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, or a text "A" left by an earlier row would pass as kept.
        Localization::Clear();
        eng::LogCapture capture;
        EXPECT_FALSE(LoadTranslations(c.entries, c.what)) << c.what;
        EXPECT_TRUE(capture.contains(eng::LogLevel::Error, c.what)) << c.what << ": the log names the bundle";
        // The language is looked up first because at() throws when the fault came before any table
        // was made.
        const bool hasA = Localization::Locales().contains(ELanguage::English) &&
                          Localization::Locales().at(ELanguage::English).contains("A");
        EXPECT_EQ(hasA, c.keepsFirstRecord) << c.what;
    }
}

TEST_F(LocalizationTest, UnknownLanguageNamesAreSkippedWithAWarning) {
    eng::LogCapture capture;
    // The unknown name still takes up position 0, so the text at position 1 goes to English.
    // Dropping the name from the list would shift every later position.
    const std::vector<std::string> entries = {"2", "english", "English", "a", "2", "0", "lower", "1", "A"};
    EXPECT_TRUE(LoadTranslations(entries, "names"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "'english' is not a language"));
    EXPECT_EQ(textOf(ELanguage::English, "A"), "A");
    EXPECT_EQ(Localization::Locales().size(), 1u);
}

struct Label {
    int refreshes = 0;
    void Refresh() { ++refreshes; }
};

TEST_F(LocalizationTest, LocaleChangesReachListenersUntilTheyLeave) {
    Label label;
    // Remove below gets a newly built Function, so a listener has to be matched by its object and
    // method. Only the change to English is then counted.
    const Function<> listener(&label, &Label::Refresh);
    Localization::OnLocaleChanged().Add(listener);
    Localization::SetLocale(ELanguage::English);
    Localization::OnLocaleChanged().Remove(Function<>(&label, &Label::Refresh));
    Localization::SetLocale(ELanguage::French);
    EXPECT_EQ(label.refreshes, 1);
}

TEST_F(LocalizationTest, BundleFilesLoadAndBrokenFilesAreReported) {
    const std::string dir = std::string(RV_BINARY_DIR) + "/test_shell_files";
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before it is loaded.
    std::ofstream(dir + "/good.json") << R"({"translations": ["1", "English", "title", "1", "0", "Relic Vale"]})";
    std::ofstream(dir + "/broken.json") << R"({"translations": ["1", "English", )";
    std::ofstream(dir + "/numbers.json") << R"({"translations": [1, "English"]})";

    EXPECT_TRUE(LoadTranslationFile(dir + "/good.json"));
    Localization::SetLocale(ELanguage::English);
    EXPECT_EQ(Localization::GetText("Title"), "Relic Vale");

    // Capturing starts after the good file. The three failures are a text cut off midway, a number
    // among the entries and a file that does not exist, and each must log exactly one error.
    eng::LogCapture capture;
    EXPECT_FALSE(LoadTranslationFile(dir + "/broken.json"));
    EXPECT_FALSE(LoadTranslationFile(dir + "/numbers.json"));
    EXPECT_FALSE(LoadTranslationFile(dir + "/absent.json"));
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 3u);
}

TEST(Language, LocaleTagsAndNames) {
    struct Case {
        const char* tag;
        ELanguage language;
    };
    // For Chinese the script or region decides: TW and HK give Traditional, CN and Hans give
    // Simplified, and a bare "zh" stays plain Chinese. Encodings and modifiers such as ".UTF-8"
    // and "@euro" do not affect the result.
    const Case cases[] = {
        {"zh_CN.UTF-8", ELanguage::ChineseSimplified}, {"zh-Hans", ELanguage::ChineseSimplified},
        {"zh_TW", ELanguage::ChineseTraditional},      {"zh_HK.UTF-8", ELanguage::ChineseTraditional},
        {"zh", ELanguage::Chinese},                     {"en_US.UTF-8", ELanguage::English},
        {"de_DE@euro", ELanguage::German},             {"nl", ELanguage::Dutch},
        {"ja_JP", ELanguage::Japanese},                {"C", ELanguage::Unknown},
        {"", ELanguage::Unknown},                      {"xx_YY", ELanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocaleTag(c.tag), c.language) << c.tag;

    EXPECT_EQ(ParseLanguage("ChineseTraditional"), ELanguage::ChineseTraditional);
    EXPECT_EQ(ParseLanguage("chinesetraditional"), std::nullopt) << "names are case-sensitive";
    // What a person types on the command line: any case, but only real names.
    EXPECT_EQ(ParseLanguageIgnoringCase("chinesetraditional"), ELanguage::ChineseTraditional);
    EXPECT_EQ(ParseLanguageIgnoringCase("ENGLISH"), ELanguage::English);
    // Unknown is a value of the enum but not a language a person can choose, and the beginning of
    // a name is not enough either.
    EXPECT_EQ(ParseLanguageIgnoringCase("unknown"), std::nullopt);
    EXPECT_EQ(ParseLanguageIgnoringCase("Engl"), std::nullopt);
    EXPECT_TRUE(LanguageNames().starts_with("Arabic, Chinese, ChineseSimplified, ChineseTraditional, Czech"));
    EXPECT_TRUE(LanguageNames().ends_with("Ukrainian, Vietnamese"));
    EXPECT_EQ(ToString(ELanguage::Spanish), "Spanish");

    // The system language is narrowed to one the game starts in: plain Chinese becomes Simplified,
    // Traditional is kept, and French falls back to English.
    EXPECT_EQ(LocalizationHelper::GetSystemLanguage(ELanguage::Chinese), ELanguage::ChineseSimplified);
    EXPECT_EQ(LocalizationHelper::GetSystemLanguage(ELanguage::ChineseTraditional), ELanguage::ChineseTraditional);
    EXPECT_EQ(LocalizationHelper::GetSystemLanguage(ELanguage::French), ELanguage::English);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

TEST_F(LocalizationTest, ShippedBundlesLoadCleanlyAndCoverEveryLanguageTheGameNames) {
    const std::filesystem::path folder = std::filesystem::path(RV_SOURCE_DIR) / "content" / "localization";
    std::vector<std::filesystem::path> bundles;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") bundles.push_back(entry.path());
    // Without this an empty folder would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(bundles.empty());

    eng::LogCapture capture;
    for (const auto& bundle : bundles) EXPECT_TRUE(LoadTranslationFile(bundle)) << bundle;
    EXPECT_EQ(capture.count(eng::LogLevel::Warning) + capture.count(eng::LogLevel::Error), 0u);

    // English is the reference. A key it lacks goes unnoticed here, but one it has must exist in
    // each listed language, because a language that has a table shows the missing-key text for a
    // gap instead of the English text.
    const auto& english = Localization::Locales().at(ELanguage::English);
    for (ELanguage language :
         {ELanguage::Chinese, ELanguage::ChineseSimplified, ELanguage::ChineseTraditional, ELanguage::Dutch,
          ELanguage::English, ELanguage::French, ELanguage::German, ELanguage::Italian, ELanguage::Spanish}) {
        ASSERT_TRUE(Localization::Locales().contains(language)) << ToString(language);
        const auto& table = Localization::Locales().at(language);
        for (const auto& [key, text] : english) EXPECT_TRUE(table.contains(key)) << ToString(language) << " " << key;
    }
    Localization::SetLocale(ELanguage::German);
    EXPECT_EQ(Localization::GetText("Relic_BronzeCauldron_Name"), "Bronzekessel");
}

}  // namespace
}  // namespace rv
