/*
 * Tests the start password rules: the swap between the Russian and Latin keyboard layouts, the
 * reversible character scrambling used for storage, the comparison that also accepts an entry
 * typed in the other layout, and StartPasswordOption reacting to its check box. The option and
 * checkStartPassword talk to the user only through test::FakeUi, whose passwords list gives one
 * answer per prompt (nullopt for cancel) and whose asked list records prompts and messages in
 * order. prompts() keeps only the password prompts from that record. The last test writes the two
 * settings rows, runs the settings load and checks that the stored value comes back usable for the
 * start check.
 */
#include "users/Password.h"
#include "book/Book.h"
#include "book/Settings.h"
#include "book/SettingsRows.h"

#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The keys as printed on a Russian keyboard and the US characters on them.
const QString KeyPairs = QStringLiteral(
    "й-q ц-w у-e к-r е-t н-y г-u ш-i щ-o з-p х-[ ъ-] ф-a ы-s в-d а-f п-g р-h о-j л-k д-l ж-; "
    "э-' я-z ч-x с-c м-v и-b т-n ь-m б-, ю-. ё-` "
    "Й-Q Ц-W У-E К-R Е-T Н-Y Г-U Ш-I Щ-O З-P Х-{ Ъ-} Ф-A Ы-S В-D А-F П-G Р-H О-J Л-K Д-L Ж-: "
    "Э-\" Я-Z Ч-X С-C М-V И-B Т-N Ь-M Б-< Ю-> Ё-~");

TEST(KeyboardLayout, EveryKeyPairConvertsBothWays) {
    const QStringList pairs = KeyPairs.split(QLatin1Char(' '));
    // 33 lowercase pairs and their 33 uppercase twins give 66 entries, each a letter, a dash and
    // its partner.
    ASSERT_EQ(pairs.size(), 66);
    for (const QString& pair : pairs) {
        SCOPED_TRACE(pair.toStdString());
        ASSERT_EQ(pair.size(), 3);
        // left(1) and right(1) take the characters on each side of the dash; each must convert
        // into the other, so the mapping is one to one.
        const QString russian = pair.left(1), latin = pair.right(1);
        EXPECT_EQ(convertLayout(russian), latin);
        EXPECT_EQ(convertLayout(latin), russian);
    }
}

TEST(KeyboardLayout, WholeEntries) {
    struct Case {
        const char* entry;
        const char* converted;
    };
    // The direction depends on the whole entry: any Russian key turns only the Russian keys into
    // Latin and leaves the rest, otherwise Latin keys turn into Russian; in "ЪЁ,ю" the comma stays
    // a comma although б maps to it, because the entry holds Russian keys.
    const Case cases[] = {
        {"пароль", "gfhjkm"},             // Russian to Latin
        {"gfhjkm", "пароль"},             // Latin to Russian
        {"Ghbdtn", "Привет"},             // upper case keys
        {"ЪЁ,ю", "}~,."},                 // punctuation keys stay punctuation
        {"пароль123abc", "gfhjkm123abc"}, // mixed: Russian to Latin only
        {"abc ё", "abc `"},
        {"123 -=!", "123 -=!"}, // no key of the list: unchanged
        {"abc 123", "фис 123"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(convertLayout(QString::fromUtf8(c.entry)), QString::fromUtf8(c.converted));
    }
}

TEST(PasswordScrambling, EveryCharacterCodeIsXoredWithFive) {
    struct Case {
        QString plain;
        QString stored;
    };
    // XOR with 5 flips bits 0 and 2 of each code: 'a' 0x61 becomes 0x64 'd' and '0' 0x30 becomes
    // 0x35 '5'; applying it twice gives the plain text back, which the second expectation checks.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("dgf")},
        {QStringLiteral("0123"), QStringLiteral("5476")},
        {QStringLiteral("пароль"), QStringLiteral("кехлощ")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(scramblePassword(c.plain), c.stored);
        EXPECT_EQ(scramblePassword(c.stored), c.plain);
    }
}

TEST(PasswordCheck, EntriesThatOpenTheProgram) {
    struct Case {
        const char* stored;
        const char* entry;
        bool accepted;
    };
    // An entry opens the program when it equals the stored password as typed or after the layout
    // swap: "ыускуе" swaps to "secret", and "gfhjkь" holds a Russian key so it swaps to "gfhjkm",
    // which matches "gfhjkm" but never "пароль"; the swap keeps letter case, so "Secret" fails.
    const Case cases[] = {
        {"secret", "secret", true},  {"secret", "ыускуе", true}, // typed with the Russian layout on
        {"пароль", "gfhjkm", true},                              // the reverse
        {"secret", "Secret", false},                             // case counts
        {"secret", "secre", false},  {"secret", "", false},      {"Пароль", "Gfhjkm", true},
        {"пароль", "gfhjkь", false}, // mixed: turned Latin only, so never the Russian password
        {"gfhjkm", "gfhjkь", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " / " << c.entry);
        EXPECT_EQ(passwordAccepted(QString::fromUtf8(c.entry), QString::fromUtf8(c.stored)),
                  c.accepted);
    }
}

class StartPasswordTest : public ::testing::Test {
protected:
    // The option works on the fixture's settings and fake UI; showChecked records each state the
    // option forces on its box.
    StartPasswordTest() : book(folder.path()), settings(book), option(settings, ui) {
        option.showChecked = [this](bool checked) { shown.push_back(checked); };
    }

    // Only the password prompts, in order, leaving out messages and other questions.
    QStringList prompts() const {
        QStringList out;
        for (const auto& q : ui.asked)
            if (q.kind == QLatin1String("password"))
                out << q.text;
        return out;
    }

    test::ProgramFolder folder;
    Book book;
    Settings settings;
    test::FakeUi ui;
    StartPasswordOption option;
    std::vector<bool> shown; // what the box was made to show
};

TEST_F(StartPasswordTest, CheckingTheBox) {
    struct Case {
        const char* title;
        std::vector<std::optional<QString>> answers;
        QStringList prompts;
        QStringList messages;
        bool boxChecked;
        QString password;
    };
    const QString newPrompt = QStringLiteral("Введите новый пароль:");
    const QString again = QStringLiteral("Повторите пароль:");
    // The first prompt asks for a new password and the second for its repeat; only two equal,
    // non-empty entries keep the box checked and replace the old password, while each other case
    // clears it and shows one message.
    const Case cases[] = {
        {"two equal entries",
         {"тайна", "тайна"},
         {newPrompt, again},
         {"Пароль установлен!"},
         true,
         "тайна"},
        {"cancel at the first prompt", {std::nullopt}, {newPrompt}, {"Пароль удален!"}, false, ""},
        {"empty first entry", {QString()}, {newPrompt}, {"Пароль удален!"}, false, ""},
        {"cancel at the second prompt",
         {"тайна", std::nullopt},
         {newPrompt, again},
         {"Пароль удален!"},
         false,
         ""},
        {"two different entries",
         {"тайна", "тайн"},
         {newPrompt, again},
         {"Пароли не совпадают!"},
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The fake UI, shown and the password are reset for each case, so every case starts from
        // the stored "старый" and an empty record.
        ui = test::FakeUi();
        shown.clear();
        settings.options.startPassword = QStringLiteral("старый");
        ui.passwords.assign(c.answers.begin(), c.answers.end());
        // Acts as the user checking the box.
        option.userClicked(true);
        EXPECT_EQ(prompts(), c.prompts);
        EXPECT_EQ(ui.messages(), c.messages);
        // After a failure the stored password is empty, not the old one.
        EXPECT_EQ(settings.options.ScbInPWD, c.boxChecked);
        EXPECT_EQ(settings.options.startPassword, c.password);
        // The program unchecks the box itself when no password was set.
        EXPECT_EQ(shown, c.boxChecked ? std::vector<bool>{} : std::vector<bool>{false});
        // Each message shown while checking the box carries the same caption.
        for (const auto& q : ui.asked)
            if (q.kind == QLatin1String("message")) {
                EXPECT_EQ(q.caption, QStringLiteral("Информация"));
            }
    }
}

TEST_F(StartPasswordTest, UncheckingTheBoxRemovesThePassword) {
    settings.options.ScbInPWD = true;
    settings.options.startPassword = QStringLiteral("тайна");
    option.userClicked(false);
    EXPECT_EQ(ui.messages(), QStringList{"Пароль удален!"});
    EXPECT_TRUE(settings.options.startPassword.isEmpty());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(StartPasswordTest, QuietWhileTheSettingsAreApplied) {
    // With loading set, both directions must pass without a prompt or a message.
    settings.loading = true;
    option.userClicked(true);
    option.userClicked(false);
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(StartPasswordTest, TheCheckAtStart) {
    struct Case {
        const char* title;
        bool optionOn;
        QString stored;
        std::vector<std::optional<QString>> answers;
        bool accepted;
    };
    // With the option on and a password stored, one prompt is shown and a failure adds the error
    // message as the second entry in asked; with no stored password or the option off nothing is
    // asked and the program opens.
    const Case cases[] = {
        {"right entry", true, "secret", {"secret"}, true},
        {"other layout", true, "secret", {"ыускуе"}, true},
        {"wrong entry", true, "secret", {"sekret"}, false},
        {"cancelled", true, "secret", {std::nullopt}, false},
        {"no password stored", true, "", {}, true},
        {"option off", false, "secret", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui = test::FakeUi();
        ui.passwords.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(checkStartPassword(ui, c.optionOn, c.stored), c.accepted);
        // When no answers are queued, no prompt is expected.
        EXPECT_EQ(prompts(), c.answers.empty() ? QStringList() : QStringList{"Введите пароль:"});
        if (c.accepted) {
            EXPECT_TRUE(ui.messages().isEmpty());
        } else {
            ASSERT_EQ(ui.asked.size(), 2u);
            EXPECT_EQ(ui.asked[1].text, QStringLiteral("Пароль не верен!"));
            EXPECT_EQ(ui.asked[1].caption, QStringLiteral("Ошибка"));
        }
    }
}

// The password goes through the settings rows scrambled and comes back for the check.
TEST_F(StartPasswordTest, ThroughTheSettingsRows) {
    struct Case {
        const char* title;
        bool boxChecked;
        const char* pwdIn; // as stored
        bool asked;
        bool hidden;
    };
    // A checked box hides the sections at load even when no password is stored, but only a stored
    // password leads to a prompt.
    const Case cases[] = {
        {"box checked, password stored", true, "vfw`q", true, true}, // "scret" XOR 5
        {"box checked, PWDIn empty", true, "", false, true},
        {"box unchecked", false, "vfw`q", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui = test::FakeUi();
        // A fresh Book and Settings for each case, so the load reads the rows written for that
        // case.
        Book fresh(folder.path());
        Settings s(fresh);
        // The ScbInPWD row carries the box in its bool and the PWDIn row the scrambled password in
        // its text.
        SetIniParam(fresh.tbSets, QStringLiteral("ScbInPWD"), -1, QString(), c.boxChecked, -1.0);
        SetIniParam(fresh.tbSets, QStringLiteral("PWDIn"), -1, QLatin1String(c.pwdIn), false, -1.0);
        bool hidden = false;
        s.hooks.hideSections = [&] { hidden = true; };
        // Applies the rows to s.options; since the plain "scret" is accepted afterwards,
        // startPassword must come out unscrambled from the stored "vfw`q".
        ASSERT_TRUE(s.OptionsSetProcess(false));
        EXPECT_EQ(hidden, c.hidden);
        if (c.asked)
            ui.passwords.push_back(QStringLiteral("scret"));
        EXPECT_TRUE(checkStartPassword(ui, s.options.ScbInPWD, s.options.startPassword));
        EXPECT_EQ(prompts().size(), c.asked ? 1 : 0);
    }
}

} // namespace
