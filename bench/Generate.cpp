// The large-book generator: a household of ten users keeping its journals for
// ten years. Tables are filled column by column (Table::loadColumns) instead of
// one insert() per record, which would run the code-allocation handler a
// million times, and written with Book::saveAll like the program's close.

#include "Bench.h"

#include "book/Book.h"

#include <QDate>
#include <QDir>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::bench {

namespace {

// Every date lies in the ten years before this day.
const QDate LastDay(2025, 12, 31);
// With LastDay, Years = 10 makes the journals run from 1 January 2016 to 31 December 2025.
constexpr int Years = 10;
constexpr int Users = 10;
// Account codes are laid out per user: user u owns codes (u − 1) × 4 + 1 to u × 4, so 40 accounts
// in all; likewise category c owns subcategory codes (c − 1) × 5 + 1 to c × 5, 300 in all.
constexpr int AccountsPerUser = 4;
constexpr int Categories = 60;
constexpr int SubPerCategory = 5;
// A fixed seed for the splitmix64 generator makes every run write the same book.
constexpr uint64_t Seed = 20260101;

// The note of one expense near the end of the journal that no other note
// begins with, so a search for it walks nearly the whole journal.
constexpr std::string_view RareNote = "Ремонт холодильника Бирюса";

// Name arrays are indexed by code minus one: user code 1 is UserNames[0].
const std::array<const char*, Users> UserNames = {
    "Иван",    "Мария",  "Алексей",   "Ольга", "Дмитрий",
    "Наталья", "Сергей", "Екатерина", "Павел", "Анна",
};

const std::array<const char*, Categories> CategoryNames = {
    "Продукты",
    "Кафе и рестораны",
    "Транспорт",
    "Автомобиль",
    "Бензин",
    "Квартплата",
    "Электричество",
    "Связь",
    "Интернет",
    "Одежда",
    "Обувь",
    "Здоровье",
    "Аптека",
    "Стоматология",
    "Спорт",
    "Красота",
    "Дети",
    "Детский сад",
    "Школа",
    "Образование",
    "Книги",
    "Развлечения",
    "Кино и театр",
    "Путешествия",
    "Гостиницы",
    "Билеты",
    "Подарки",
    "Праздники",
    "Дом и ремонт",
    "Мебель",
    "Бытовая техника",
    "Электроника",
    "Бытовая химия",
    "Хозтовары",
    "Домашние животные",
    "Дача",
    "Сад и огород",
    "Страхование",
    "Налоги",
    "Штрафы",
    "Кредиты",
    "Благотворительность",
    "Подписки",
    "Хобби",
    "Музыка",
    "Фототовары",
    "Канцтовары",
    "Табак",
    "Алкоголь",
    "Сладости",
    "Обеды на работе",
    "Такси",
    "Парковка",
    "Мойка",
    "Ремонт техники",
    "Банковские услуги",
    "Почта",
    "Химчистка",
    "Парикмахерская",
    "Прочее",
};

// Twelve shared labels for subcategories; which one a subcategory gets is chosen in
// fillReferenceBooks.
const std::array<const char*, 12> SubNames = {
    "Ежедневно", "Крупные покупки", "Для семьи",  "По акции",  "Сезонное", "Срочное",
    "Для детей", "Для себя",        "Ежемесячно", "В поездке", "Мелочи",   "Запасы",
};

const std::array<const char*, 8> IncomeItems = {
    "Зарплата",   "Аванс",   "Премия",        "Проценты по вкладу",
    "Подработка", "Подарки", "Продажа вещей", "Возврат долга",
};

const std::array<const char*, 48> ExpenseNotes = {
    "Продукты в магазине у дома",
    "Бензин АИ-95",
    "Обед в столовой",
    "Кофе с собой и булочка",
    "Такси до работы",
    "Проездной на метро",
    "Лекарства в аптеке",
    "Коммунальные платежи за квартиру",
    "Мобильная связь, два номера",
    "Домашний интернет",
    "Одежда для детей",
    "Кроссовки для бега",
    "Книги и канцтовары",
    "Подарок маме на день рождения",
    "Стрижка в парикмахерской",
    "Кино с друзьями",
    "Ремонт обуви",
    "Корм для кошки",
    "Хозтовары: порошок, губки, мыло",
    "Овощи и фрукты на рынке",
    "Хлеб, молоко, яйца",
    "Мясо для шашлыка",
    "Запчасти для автомобиля",
    "Мойка машины",
    "Парковка в центре",
    "Детский сад, ежемесячный взнос",
    "Кружок рисования",
    "Абонемент в бассейн",
    "Стоматолог, лечение зуба",
    "Электричество по счётчику",
    "Штраф за превышение скорости",
    "Страховка ОСАГО",
    "Билеты на поезд до Москвы",
    "Гостиница на выходные",
    "Доставка пиццы",
    "Ужин в ресторане",
    "Цветы к празднику",
    "Бытовая химия",
    "Посуда для кухни",
    "Лампочки и батарейки",
    "Подписка на музыку",
    "Чай и сладости к празднику",
    "Семена и рассада для дачи",
    "Шиномонтаж, сезонная замена",
    "Зоомагазин, наполнитель",
    "Фрукты детям в школу",
    "Школьная форма",
    "Вода и хлеб в дорогу",
};

const std::array<const char*, 8> NoteTails = {
    " по скидке", " в выходные",    " для всей семьи", " на неделю",
    " у дома",    " по пути домой", " по карте",       " наличными",
};

const std::array<const char*, 9> IncomeNotes = {
    "Зарплата за месяц",
    "Аванс по основной работе",
    "Премия квартальная",
    "Проценты по вкладу",
    "Подработка: перевод текстов",
    "Подарок на день рождения",
    "Продажа велосипеда по объявлению",
    "Возврат долга от соседа",
    "Кэшбэк по карте за покупки",
};

// Counts UTF-8 code points by skipping continuation bytes (those of the form 10xxxxxx). A Cyrillic
// letter takes two bytes, so "Бензин" is 12 bytes and 6 characters; the 60-character limit on
// notes is checked in characters, not bytes.
size_t charCount(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The column of a stored or internal field: lookups have none.
int columnOf(const Table& table, const char* field) {
    // Only non-lookup fields take a column, so the index is the number of stored or internal
    // fields before the named one. An unknown name throws TableError, which generate catches and
    // turns into exit code 1.
    int col = 0;
    for (const FieldDef& d : table.fieldDefs()) {
        if (d.name == QLatin1String(field))
            return d.kind == FieldKind::Lookup ? -1 : col;
        if (d.kind != FieldKind::Lookup)
            ++col;
    }
    throw TableError(QStringLiteral("Нет поля %1 в %2").arg(QLatin1String(field), table.name()));
}

// The columns handed to a loadColumns fill, by field name.
class Filler {
public:
    // Holds references to the table and to the vector handed to a loadColumns callback, so it is
    // only usable inside that callback.
    Filler(Table& table, std::vector<Column>& columns) : table_(table), columns_(columns) {}
    // Each lookup scans the field definitions by name, which is why fillJournals binds its columns
    // once, before its million-row loops.
    Column& operator[](const char* field) { return columns_[size_t(columnOf(table_, field))]; }

private:
    Table& table_;
    std::vector<Column>& columns_;
};

// The argument is in kopecks; the result is the raw Money value, kopecks × (Money::Scale / 100).
int64_t rubles(int64_t kopecks) {
    return kopecks * (Money::Scale / 100);
}

// Amounts spread over orders of magnitude: many small purchases, few large ones.
int64_t expenseKopecks(Random& rnd) {
    // The weights sum to 100, and a draw of 1..100 walks them. For example, pick = 65: 65 > 30
    // leaves 35, 35 > 30 leaves 5, 5 ≤ 20 stops at i = 2, so the amount is between 1,000 and 3,000
    // rubles (100,000 to 300,000 kopecks). The first band starts at 30 rubles.
    static const std::array<int, 6> caps = {200, 1000, 3000, 10000, 50000, 200000};
    static const std::array<int, 6> weights = {30, 30, 20, 12, 6, 2};
    int pick = rnd.between(1, 100);
    size_t i = 0;
    while (pick > weights[i]) {
        pick -= weights[i];
        ++i;
    }
    const int lo = i == 0 ? 30 : caps[i - 1];
    return int64_t(rnd.between(lo * 100, caps[i] * 100));
}

std::string expenseNote(Random& rnd) {
    // A tail is drawn 40% of the time, but it is only appended when the whole note stays within 60
    // characters.
    std::string note = ExpenseNotes[rnd.next() % ExpenseNotes.size()];
    if (rnd.chance(40)) {
        const std::string_view tail = NoteTails[rnd.next() % NoteTails.size()];
        if (charCount(note) + charCount(tail) <= 60)
            note += tail;
    }
    return note;
}

// A day of the ten years, chronological with the record number as people
// enter their journal, a few days late now and then.
QDate journalDate(Random& rnd, size_t i, size_t count) {
    // span is the number of days from 1 January 2016 to LastDay (3,652). Record i lands near i /
    // count of the way through it, then up to 14 days earlier, never before the first day. Since i
    // < count, no date passes LastDay. For example, i = count / 2 gives about day 1,826, minus
    // 0..14.
    const int64_t span = QDate(LastDay.year() - Years + 1, 1, 1).daysTo(LastDay);
    const int64_t day = int64_t(double(i) * double(span) / double(count)) - rnd.between(0, 14);
    return LastDay.addDays(-span + std::max<int64_t>(day, 0));
}

// Order matters twice here: tbUnCat copies colours from tbCat, so categories must be loaded first,
// and every draw from rnd shifts all later values.
void fillReferenceBooks(Book& book, Random& rnd) {
    book.tbUsers.loadColumns(Users, [&](std::vector<Column>& c) {
        Filler f(book.tbUsers, c);
        for (size_t r = 0; r < Users; ++r) {
            f["Code"].setI32(r, int(r) + 1);
            f["Name"].setUtf8(r, UserNames[r]);
            f["PWD"].setUtf8(r, "");
            // Only user 1 is an admin, and every user is written with an empty PWD.
            f["IsAdmin"].setI32(r, r == 0);
        }
    });
    book.tbCounts.loadColumns(Users * AccountsPerUser, [&](std::vector<Column>& c) {
        Filler f(book.tbCounts, c);
        static const std::array<const char*, AccountsPerUser> names = {
            "Наличные", "Зарплатная карта", "Кредитная карта", "Сберегательный счёт"};
        for (size_t r = 0; r < Users * AccountsPerUser; ++r) {
            // For example, r = 13 gives user 4 and kind 1, the second of the four account names.
            const int user = int(r) / AccountsPerUser + 1;
            const int kind = int(r) % AccountsPerUser;
            // A few households keep savings in dollars or euros.
            const bool usd = kind == 3 && (user == 1 || user == 4 || user == 7);
            const bool eur = kind == 3 && user == 2;
            f["Code"].setI32(r, int(r) + 1);
            f["User"].setI32(r, user);
            f["Name"].setUtf8(r, usd   ? "Валютный счёт (доллары)"
                                 : eur ? "Валютный счёт (евро)"
                                       : names[size_t(kind)]);
            f["Long"].setUtf8(r, usd ? "USD" : eur ? "EUR" : "руб");
            f["Kurs"].setI64(r, usd ? 915250 : eur ? 998830 : Money::Scale);
            f["Main"].setI32(r, kind == 0);
            // Opening balances run from 0 to 500,000 rubles (50,000,000 kopecks).
            f["Sum"].setI64(r, rubles(int64_t(rnd.between(0, 50000000))));
            f["_a"].setI32(r, 0);
        }
    });
    book.tbCat.loadColumns(Categories, [&](std::vector<Column>& c) {
        Filler f(book.tbCat, c);
        for (size_t r = 0; r < Categories; ++r) {
            f["Code"].setI32(r, int(r) + 1);
            f["Name"].setUtf8(r, CategoryNames[r]);
            f["Color"].setI32(r, int(rnd.next() & 0xFFFFFF));
        }
    });
    book.tbUnCat.loadColumns(Categories * SubPerCategory, [&](std::vector<Column>& c) {
        Filler f(book.tbUnCat, c);
        const Column& colors = book.tbCat.column(book.tbCat.fieldIndex(u"Color"));
        for (size_t r = 0; r < Categories * SubPerCategory; ++r) {
            // For example, r = 7 gives category index 1 (code 2) and k = 2, named SubNames[(1 × 3
            // + 2) % 12] = SubNames[5]. k = 0 is each category's "<не указано>" row, with code cat
            // × 5 + 1.
            const size_t cat = r / SubPerCategory;
            const size_t k = r % SubPerCategory;
            f["Code"].setI32(r, int(r) + 1);
            f["Cat"].setI32(r, int(cat) + 1);
            f["Name"].setUtf8(r,
                              k == 0 ? "<не указано>" : SubNames[(cat * 3 + k) % SubNames.size()]);
            f["Color"].setI32(r, colors.i32(cat));
        }
    });
    book.tbInData.loadColumns(IncomeItems.size(), [&](std::vector<Column>& c) {
        Filler f(book.tbInData, c);
        for (size_t r = 0; r < IncomeItems.size(); ++r) {
            f["Code"].setI32(r, int(r) + 1);
            f["Name"].setUtf8(r, IncomeItems[r]);
            f["Color"].setI32(r, int(rnd.next() & 0xFFFFFF));
        }
    });
}

// The account a user pays from: mostly cash and the salary card.
int accountOf(Random& rnd, int user) {
    // The weights sum to 100 and pick the kind k. For example, user 3 with k = 1 gives account (3
    // − 1) × 4 + 1 + 1 = 10.
    static const std::array<int, AccountsPerUser> weights = {40, 45, 12, 3};
    int pick = rnd.between(1, 100);
    int k = 0;
    while (pick > weights[size_t(k)]) {
        pick -= weights[size_t(k)];
        ++k;
    }
    return (user - 1) * AccountsPerUser + k + 1;
}

void fillJournals(Book& book, Random& rnd, const BookSize& size) {
    const size_t expenses = size_t(size.expenses);
    book.tbRash.loadColumns(expenses, [&](std::vector<Column>& c) {
        Filler f(book.tbRash, c);
        Column &code = f["Code"], &cat = f["CatPont"], &sub = f["UnCatPoint"], &info = f["Info"],
               &date = f["Date"], &month = f["Month"], &year = f["Year"], &user = f["UserPoint"],
               &count = f["CountPoint"], &summ = f["Summ"];
        for (size_t r = 0; r < expenses; ++r) {
            const QDate d = journalDate(rnd, r, expenses);
            const int u = rnd.between(1, Users);
            const int ct = rnd.between(1, Categories);
            // One in six expenses has no subcategory chosen ("<не указано>").
            const int k = rnd.chance(17) ? 0 : rnd.between(1, SubPerCategory - 1);
            code.setI32(r, int(r) + 1);
            cat.setI32(r, ct);
            sub.setI32(r, (ct - 1) * SubPerCategory + k + 1);
            // The fourth record from the end gets RareNote, which is why generate demands at least
            // 4 expenses. expenseNote is skipped for that row, so it draws nothing from rnd.
            const std::string note = r + 4 == expenses ? std::string(RareNote) : expenseNote(rnd);
            info.setUtf8(r, note);
            // Dates are stored as Julian day numbers, with month and year kept in columns of their
            // own.
            date.setI32(r, int32_t(d.toJulianDay()));
            month.setI32(r, d.month());
            year.setI32(r, d.year());
            user.setI32(r, u);
            count.setI32(r, accountOf(rnd, u));
            summ.setI64(r, rubles(expenseKopecks(rnd)));
        }
    });
    const size_t incomes = size_t(size.incomes);
    book.tbInList.loadColumns(incomes, [&](std::vector<Column>& c) {
        Filler f(book.tbInList, c);
        Column &code = f["Code"], &item = f["DohodPont"], &info = f["Info"], &date = f["Date"],
               &month = f["Month"], &year = f["Year"], &user = f["UserPoint"],
               &count = f["CountPoint"], &summ = f["Summ"];
        for (size_t r = 0; r < incomes; ++r) {
            const QDate d = journalDate(rnd, r, incomes);
            const int u = rnd.between(1, Users);
            // Item 1 is chosen 60% of the time; otherwise one of items 2..8.
            const int it = rnd.chance(60) ? 1 : rnd.between(2, int(IncomeItems.size()));
            code.setI32(r, int(r) + 1);
            item.setI32(r, it);
            info.setUtf8(r, IncomeNotes[rnd.next() % IncomeNotes.size()]);
            date.setI32(r, int32_t(d.toJulianDay()));
            month.setI32(r, d.month());
            year.setI32(r, d.year());
            user.setI32(r, u);
            // 80% of incomes go to offset 2, the user's salary card, and the rest to any of the
            // four. For example, user 3 with offset 2 gives account 10.
            count.setI32(r, (u - 1) * AccountsPerUser + (rnd.chance(80) ? 2 : rnd.between(1, 4)));
            // Incomes run from 1,000 to 150,000 rubles.
            summ.setI64(r, rubles(int64_t(rnd.between(100000, 15000000))));
        }
    });
}

void fillSmallTables(Book& book, Random& rnd, bool remindersOff) {
    book.tbCredit.loadColumns(3, [&](std::vector<Column>& c) {
        Filler f(book.tbCredit, c);
        static const std::array<const char*, 3> names = {"Ипотека", "Автокредит",
                                                         "Долг Петрову за ремонт"};
        for (size_t r = 0; r < 3; ++r) {
            // Rows 0 and 1 are credits with a start sum and monthly payments; row 2 is a debt with
            // only DolgSum set.
            const bool credit = r < 2;
            f["Code"].setI32(r, int(r) + 1);
            f["Name"].setUtf8(r, names[r]);
            f["UserPoint"].setI32(r, int(r) + 1);
            f["Date"].setI32(r, int32_t(QDate(2019, 3, 15).toJulianDay()));
            f["IsCredit"].setI32(r, credit);
            f["SumStart"].setI64(r, rubles(credit ? 50000000 : 0));
            f["DateStart"].setI32(r, int32_t(QDate(2026, 1, 15).toJulianDay()));
            f["MonthCount"].setI32(r, credit ? 120 : 0);
            f["MonthOut"].setI32(r, credit ? 240 : 0);
            f["MonthSum"].setI64(r, rubles(credit ? 3500000 : 0));
            f["DolgSum"].setI64(r, rubles(credit ? 0 : 6000000));
            f["DateDolg"].setI32(r, int32_t(QDate(2026, 6, 1).toJulianDay()));
            f["Disabled"].setI32(r, 0);
            f["C"].setI32(r, -1);
            f["U"].setI32(r, -1);
        }
    });
    constexpr size_t payments = 120;
    book.tbCrList.loadColumns(payments, [&](std::vector<Column>& c) {
        Filler f(book.tbCrList, c);
        for (size_t r = 0; r < payments; ++r) {
            f["Code"].setI32(r, int(r) + 1);
            // The 120 payments alternate between obligations 1 and 2, one month apart per pair,
            // starting on 15 April 2019. For example, r = 5 goes to obligation 2 on 15 June 2019.
            // Each obligation gets 60 payments.
            f["CreditPoint"].setI32(r, int(r % 2) + 1);
            f["Data"].setI32(r, int32_t(QDate(2019, 4, 15).addMonths(int(r / 2)).toJulianDay()));
            f["Sum"].setI64(r, rubles(3500000));
        }
    });
    book.tbIC.loadColumns(2, [&](std::vector<Column>& c) {
        Filler f(book.tbIC, c);
        for (size_t r = 0; r < 2; ++r) {
            f["Code"].setI32(r, int(r) + 1);
            f["UserPoint"].setI32(r, int(r) + 1);
            f["Name"].setUtf8(r, r == 0 ? "Сосед Николай" : "Коллега Светлана");
            f["Date"].setI32(r, int32_t(QDate(2025, 9, 1).toJulianDay()));
            f["Date2"].setI32(r, int32_t(QDate(2026, 2, 1).toJulianDay()));
            f["Info"].setUtf8(r, "До зарплаты");
            f["Sum"].setI64(r, rubles(1500000));
        }
    });
    book.tbShow.loadColumns(3, [&](std::vector<Column>& c) {
        Filler f(book.tbShow, c);
        static const std::array<const char*, 3> texts = {
            "Передать показания счётчиков", "Оплатить квартиру", "Пополнить проездной"};
        for (size_t r = 0; r < 3; ++r) {
            f["Code"].setI32(r, int(r) + 1);
            f["Message"].setUtf8(r, texts[r]);
            // The reminders fall on days 1, 6 and 11 of the month, and LastMonth −1 marks none of
            // them as shown.
            f["DayOfMonth"].setI32(r, int(r) * 5 + 1);
            f["Active"].setI32(r, 1);
            f["Seen"].setI32(r, 0);
            f["LastMonth"].setI32(r, -1);
        }
    });
    static const std::array<std::pair<const char*, const char*>, 2> texts = {
        {{"eValName", "Рубли"}, {"eVal", "руб"}}};
    // Two text settings always, plus a third row named "cbShowTrue" with BooleanValue 0 when
    // remindersOff is set.
    const size_t settingRows = texts.size() + (remindersOff ? 1 : 0);
    book.tbSets.loadColumns(settingRows, [&](std::vector<Column>& c) {
        Filler f(book.tbSets, c);
        for (size_t r = 0; r < settingRows; ++r) {
            const bool text = r < texts.size();
            f["Name"].setUtf8(r, text ? texts[r].first : "cbShowTrue");
            f["IntegerValue"].setI32(r, -1);
            f["RealValue"].setReal(r, -1.0);
            f["StringValue"].setUtf8(r, text ? texts[r].second : "");
            f["BooleanValue"].setI32(r, 0);
        }
    });
    // A year of plans: ten expense categories and three income items a month.
    const auto plans = [&](Table& t, int items) {
        // There are 12 × items rows, item-major within each month. For example, items = 10 and r =
        // 23 give CatPont 4 and Month 3, all in LastDay's year.
        const size_t rows = size_t(12 * items);
        t.loadColumns(rows, [&](std::vector<Column>& c) {
            Filler f(t, c);
            for (size_t r = 0; r < rows; ++r) {
                f["Code"].setI32(r, int(r) + 1);
                f["CatPont"].setI32(r, int(r) % items + 1);
                f["Info"].setUtf8(r, "План на месяц");
                f["Month"].setI32(r, int(r) / items + 1);
                f["Year"].setI32(r, LastDay.year());
                f["SummPlan"].setI64(r, rubles(int64_t(rnd.between(500000, 5000000))));
                f["SummFact"].setI64(r, 0);
                f["Itog"].setI64(r, 0);
            }
        });
    };
    // Called in this order on the shared rnd, so expense plans draw their amounts before income
    // plans.
    plans(book.tbRashPlan, 10);
    plans(book.tbDohodPlan, 3);
}

} // namespace

int generate(const QString& dir, const BookSize& size) {
    // Bad sizes return 2, unlike the other failures, which return 1.
    if (size.expenses < 4 || size.incomes < 1) {
        std::fprintf(stderr, "at least 4 expenses and 1 income are needed\n");
        return 2;
    }
    Book book(dir);
    if (!QDir().mkpath(book.dataFolder())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(book.dataFolder()));
        return 1;
    }
    // One generator runs through all three fills in a fixed order; reordering them would change
    // every value that follows.
    Random rnd(Seed);
    try {
        fillReferenceBooks(book, rnd);
        fillJournals(book, rnd, size);
        fillSmallTables(book, rnd, size.remindersOff);
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // Nothing reaches the disk before this point: the fills only build the tables in memory.
    if (!book.saveAll()) {
        std::fprintf(stderr, "cannot write the book into %s\n", qPrintable(book.dataFolder()));
        return 1;
    }
    std::printf("%d expenses and %d incomes written into %s\n", size.expenses, size.incomes,
                qPrintable(book.dataFolder()));
    return 0;
}

} // namespace velmora::bench
