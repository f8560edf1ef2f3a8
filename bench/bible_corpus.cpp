// SPDX-License-Identifier: GPL-2.0-or-later
#include "bible_corpus.h"

#include "common/cp1251.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdlib>

namespace {

// Generates a Bible-sized sample module: a descriptor, an introduction and one text file per book,
// filled with random words in which three search words appear at set rates. One verse writer with
// a fixed seed serves all books in order, so every run produces the same text. The functions at
// the end return the three words in the form to search for, and must stay in step with the forms
// the writer inserts.
struct Book {
    const char16_t* name;
    int chapters;
};

// The order matters: a book's place, counted from 1, becomes its section in the descriptor and its
// file name, and enters the formula for verse counts.
constexpr Book Books[] = {
    {u"Бытие", 50}, {u"Исход", 40}, {u"Левит", 27}, {u"Числа", 36}, {u"Второзаконие", 34},
    {u"Иисус Навин", 24}, {u"Судьи", 21}, {u"Руфь", 4}, {u"1 Царств", 31}, {u"2 Царств", 24},
    {u"3 Царств", 22}, {u"4 Царств", 25}, {u"1 Паралипоменон", 29}, {u"2 Паралипоменон", 36},
    {u"Ездра", 10}, {u"Неемия", 13}, {u"Есфирь", 10}, {u"Иов", 42}, {u"Псалтирь", 150},
    {u"Притчи", 31}, {u"Екклесиаст", 12}, {u"Песнь песней", 8}, {u"Исаия", 66}, {u"Иеремия", 52},
    {u"Плач Иеремии", 5}, {u"Иезекииль", 48}, {u"Даниил", 12}, {u"Осия", 14}, {u"Иоиль", 3},
    {u"Амос", 9}, {u"Авдий", 1}, {u"Иона", 4}, {u"Михей", 7}, {u"Наум", 3}, {u"Аввакум", 3},
    {u"Софония", 3}, {u"Аггей", 2}, {u"Захария", 14}, {u"Малахия", 4}, {u"От Матфея", 28},
    {u"От Марка", 16}, {u"От Луки", 24}, {u"От Иоанна", 21}, {u"Деяния", 28}, {u"Римлянам", 16},
    {u"1 Коринфянам", 16}, {u"2 Коринфянам", 13}, {u"Галатам", 6}, {u"Ефесянам", 6},
    {u"Филиппийцам", 4}, {u"Колоссянам", 4}, {u"1 Фессалоникийцам", 5}, {u"2 Фессалоникийцам", 3},
    {u"1 Тимофею", 6}, {u"2 Тимофею", 4}, {u"Титу", 3}, {u"Филимону", 1}, {u"Евреям", 13},
    {u"Иакова", 5}, {u"1 Петра", 5}, {u"2 Петра", 3}, {u"1 Иоанна", 5}, {u"2 Иоанна", 1},
    {u"3 Иоанна", 1}, {u"Иуды", 1}, {u"Откровение", 22},
};

// Place of Псалтирь in the table, counted from 1; a book inserted before it would shift this.
constexpr int Psalms = 19;

// Ordinary words; none of them holds the three counted words.
const QStringList& vocabulary()
{
    static const QStringList words = QStringLiteral(
        "сказал сын его земли народ сей день дом свой отец рука сердце душа город царь вот всё все было "
        "были будет будут есть они они он она оно мы вы ты я нас вас них ему ей им нам вам мне тебе себе "
        "когда тогда если чтобы потому ибо также только даже уже еще ныне всегда никогда здесь там куда "
        "откуда вода огонь хлеб вино масло золото серебро медь камень гора поле море река путь дорога "
        "слово закон завет суд правда милость мир слава сила крепость жизнь смерть грех жертва дар "
        "храм скиния ковчег жертвенник священник левит пророк старейшина воин колесница конь меч щит "
        "стрела лук овца вол телец козел голубь птица зверь дерево виноградник смоковница маслина "
        "пшеница ячмень шатер стан стена ворота башня улица площадь страна пустыня колено род семя "
        "брат сестра мать жена муж дочь отрок раб раба чужеземец пришелец странник вдова сирота нищий "
        "богатый мудрый глупый праведный нечестивый святой чистый нечистый великий малый первый "
        "последний новый ветхий добрый злой пошел пришел увидел услышал сделал дал взял принес "
        "поставил построил разрушил сжег убил спас избавил благословил проклял возлюбил возненавидел "
        "говорит отвечал спросил повелел написал прочитал встал сел лег уснул проснулся умер родил "
        "назвал собрал рассеял послал возвратился вышел вошел поднялся спустился перешел остался "
        "утро вечер ночь год месяц суббота праздник пасха время век поколение начало конец половина").split(u' ');
    return words;
}

// Holds the random generator, so the text of a verse depends on all draws made before it. Adding,
// removing or reordering a draw changes the rest of the corpus and makes earlier measurements
// incomparable.
class VerseWriter final {
public:
    QString verse(int number)
    {
        QString text = QString::number(number);
        // From 16 to 30 words, the verse number not counted.
        const int words = 16 + int(random_.bounded(15));
        // Each search word gets at most one position in a verse, or -1 for none. This one comes in
        // about 80% of verses and, starting from 1, is not the first word; the next two come in
        // about 20% and 1.35%, at any position.
        const int frequentAt = random_.bounded(100) < 80 ? 1 + int(random_.bounded(words - 1)) : -1;
        const int commonAt = random_.bounded(1000) < 200 ? int(random_.bounded(words)) : -1;
        const int rareAt = random_.bounded(10000) < 135 ? int(random_.bounded(words)) : -1;
        for (int i = 0; i < words; ++i) {
            text += u' ';
            // When positions coincide, the earlier branch wins and the other word is left out of
            // the verse, so the real rates lie slightly below the drawn ones.
            if (i == frequentAt)
                text += QStringLiteral("и");
            else if (i == commonAt)
                text += commonForm();
            else if (i == rareAt)
                text += rareForm();
            else
                text += vocabulary()[int(random_.bounded(qsizetype(vocabulary().size())))];
            // One draw decides the mark: 0 to 79 a comma, 80 to 89 a semicolon, 90 to 97 a colon,
            // otherwise nothing. The last word takes none, as the closing mark follows it.
            const int mark = int(random_.bounded(1000));
            if (i + 1 < words && mark < 80)
                text += u',';
            else if (i + 1 < words && mark < 90)
                text += u';';
            else if (i + 1 < words && mark < 98)
                text += u':';
        }
        const int end = int(random_.bounded(20));
        // Of 20 values, 16 give a full stop, two an exclamation mark and two a question mark.
        text += end < 16 ? u'.' : end < 18 ? u'!' : u'?';
        return text;
    }

private:
    QString commonForm()
    {
        // The first form is listed twice and so is drawn twice as often as the others. The
        // variants in case and the attached comma make a search deal with both.
        static const QStringList forms = {QStringLiteral("Господь"), QStringLiteral("Господь"), QStringLiteral("ГОСПОДЬ"),
                                          QStringLiteral("господь"), QStringLiteral("Господь,")};
        return forms[int(random_.bounded(qsizetype(forms.size())))];
    }
    QString rareForm()
    {
        // Three of the four forms are the search word itself, bare or with punctuation; the plural
        // only begins with it, so whole-word and prefix searches give different counts.
        static const QStringList forms = {QStringLiteral("светильник"), QStringLiteral("светильник,"),
                                          QStringLiteral("светильники"), QStringLiteral("«светильник»")};
        return forms[int(random_.bounded(qsizetype(forms.size())))];
    }

    QRandomGenerator random_{19871123};
};

void writeFile(const QString& path, const QString& text)
{
    // The folder must already exist, and the text must already have its CR LF line ends, since
    // none are added here.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1251(text)) < 0)
        std::abort();
}

} // namespace

BibleCorpus writeBibleCorpus(const QString& programFolder, const QString& folder)
{
    BibleCorpus corpus;
    corpus.folder = folder;
    // `programFolder` must end in "/", as nothing is put between it and "Books/".
    const QString root = programFolder + QStringLiteral("Books/") + folder + u'/';
    if (!QDir().mkpath(root))
        std::abort();
    QString descriptor = QStringLiteral("[Data]\r\nTitle=Библия (образец)\r\nCanonicalBible=Y\r\n"
                                        "[0]\r\nName=Введение\r\nParts=1\r\n");
    // The introduction is material 0; it is left out of both the file list and the byte count
    // returned.
    writeFile(root + QStringLiteral("00.txt"), QStringLiteral("<1>\r\nВведение к образцу.\r\n"));
    VerseWriter writer;
    int material = 0;
    for (const Book& book : Books) {
        ++material;
        // The number is padded to two digits to match the file name below: material 5 gives
        // Number=05 and 05.txt.
        descriptor += QStringLiteral("[%1]\r\nName=%2\r\nParts=%3\r\nNumber=%4\r\n")
                          .arg(material)
                          .arg(QString::fromUtf16(book.name))
                          .arg(book.chapters)
                          .arg(material, 2, 10, QLatin1Char('0'));
        QString text;
        for (int chapter = 1; chapter <= book.chapters; ++chapter) {
            text += QStringLiteral("<%1>\r\n").arg(chapter);
            // Gives 12 to 40 verses without using the random generator: chapter 1 of book 1 has 12
            // + (7 + 13) % 29 = 32. Chapter 119 of the psalms is the exception, with its real
            // length of 176.
            const int verses = material == Psalms && chapter == 119 ? 176 : 12 + (chapter * 7 + material * 13) % 29;
            for (int verse = 1; verse <= verses; ++verse)
                text += writer.verse(verse) + QStringLiteral("\r\n");
        }
        const QString path = root + QStringLiteral("%1.txt").arg(material, 2, 10, QLatin1Char('0'));
        writeFile(path, text);
        corpus.textFiles.append(path);
        // Counts characters, which equals the bytes written because CP1251 stores each character
        // in one byte.
        corpus.bytes += text.size();
    }
    writeFile(root + folder + QStringLiteral(".ini"), descriptor);
    return corpus;
}

QString corpusRareWord()
{
    // Singular and without punctuation, though the text also holds it in quotation marks or with a
    // comma.
    return QStringLiteral("светильник");
}

QString corpusCommonWord()
{
    // In lower case, while most inserted forms have capitals, so finding them all needs a search
    // that ignores case.
    return QStringLiteral("господь");
}

QString corpusFrequentWord()
{
    // A single letter that also occurs inside many vocabulary words, so only a whole-word search
    // counts just the inserted ones.
    return QStringLiteral("и");
}
