#include "cli/helpcolumns.h"

#include "registry/historyformat.h"

#include <QHash>
#include <QStringList>

namespace {

// Qt's measures: descriptions end before column 80; names wider than 50 columns are not padded to.
constexpr int kLastColumn = 79;
constexpr int kWidestNames = 50;

int widthOf(uint c)
{
    return displayWidth(QString::fromUcs4(&c, 1));
}

// Chinese line breaking: closing signs do not start a line, opening ones do not end it.
bool closingSign(const QString &token)
{
    return token.size() == 1 && QString::fromUtf8("，。、；：！？）」』”’》").contains(token);
}

bool openingSign(const QString &token)
{
    return token.size() == 1 && QString::fromUtf8("（「『“‘《").contains(token);
}

// The description's pieces: each wide character on its own, a run of other characters up to a
// space, a line end or a wide character as one; `spaced` tells whether a space stood before it.
struct Token
{
    QString text;
    int width = 0;
    bool spaced = false;
    bool lineEnd = false;
};

QVector<Token> tokensOf(const QString &description)
{
    QVector<Token> tokens;
    bool spaced = false;
    Token word;
    const auto endWord = [&]() {
        if (word.text.isEmpty())
            return;
        word.spaced = spaced;
        tokens << word;
        word = Token();
        spaced = false;
    };
    for (uint c : description.toUcs4()) {
        if (c == '\n') {
            endWord();
            Token end;
            end.lineEnd = true;
            tokens << end;
            spaced = false;
        } else if (c == ' ') {
            endWord();
            spaced = true;
        } else if (widthOf(c) == 2) {
            endWord();
            Token wide;
            wide.text = QString::fromUcs4(&c, 1);
            wide.width = 2;
            wide.spaced = spaced;
            tokens << wide;
            spaced = false;
        } else {
            word.text += QString::fromUcs4(&c, 1);
            word.width += 1;
        }
    }
    endWord();
    return tokens;
}

// The description in lines of at most `width` columns, the lines after the first one column more
// as Qt's own wrapping gives them (a piece wider than that alone on its line).
QStringList wrapped(const QString &description, int width)
{
    QVector<QVector<Token>> lines(1);
    int used = 0;
    const auto lineWidth = [](const QVector<Token> &line) {
        int w = 0;
        for (int i = 0; i < line.size(); ++i)
            w += line[i].width + (i > 0 && line[i].spaced ? 1 : 0);
        return w;
    };
    for (const Token &token : tokensOf(description)) {
        if (token.lineEnd) {
            lines.append(QVector<Token>());
            used = 0;
            continue;
        }
        QVector<Token> &line = lines.last();
        const int needed = token.width + (!line.isEmpty() && token.spaced ? 1 : 0);
        if (!line.isEmpty() && used + needed > width + (lines.size() > 1 ? 1 : 0)) {
            QVector<Token> next;
            // A closing sign takes the signs and the character before it along to the next line,
            // and an opening sign goes with what it opens.
            bool attached = closingSign(token.text) && !token.spaced;
            while (attached && line.size() > 1) {
                const Token moved = line.takeLast();
                next.prepend(moved);
                attached = closingSign(moved.text) && !moved.spaced;
            }
            while (line.size() > 1 && openingSign(line.last().text))
                next.prepend(line.takeLast());
            lines.append(next);
            used = lineWidth(lines.last());
        }
        QVector<Token> &current = lines.last();
        used += token.width + (!current.isEmpty() && token.spaced ? 1 : 0);
        current << token;
    }
    QStringList text;
    for (const QVector<Token> &line : lines) {
        QString joined;
        for (int i = 0; i < line.size(); ++i)
            joined += (i > 0 && line[i].spaced ? QStringLiteral(" ") : QString()) + line[i].text;
        text << joined;
    }
    return text;
}

// One line of Qt's option and argument lists: an entry's first line, a line that goes on its
// description, or anything else (a heading, an empty line).
struct HelpLine
{
    QString names; // for an entry's first line
    QString text;  // its description's piece, or the whole line of anything else
    bool entry = false;
    bool goesOn = false;
};

HelpLine readLine(const QString &line)
{
    HelpLine read;
    if (line.startsWith(QLatin1String("  ")) && line.size() > 2 && line.at(2) != QLatin1Char(' ')) {
        const int gap = line.indexOf(QLatin1String("  "), 2);
        read.entry = true;
        read.names = line.mid(2, gap < 0 ? -1 : gap - 2);
        read.text = gap < 0 ? QString() : line.mid(gap).trimmed();
    } else if (line.startsWith(QLatin1String("  ")) && !line.trimmed().isEmpty()) {
        read.goesOn = true;
        read.text = line.trimmed();
    } else {
        read.text = line;
    }
    return read;
}

} // namespace

HelpEntry helpEntry(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    HelpEntry entry{names.join(QLatin1String(", ")), option.description()};
    if (!option.valueName().isEmpty())
        entry.names += QStringLiteral(" <") + option.valueName() + QLatin1Char('>');
    return entry;
}

QVector<HelpEntry> helpEntries(const QList<QCommandLineOption> &options)
{
    QVector<HelpEntry> entries;
    for (const QCommandLineOption &option : options)
        entries << helpEntry(option);
    return entries;
}

QString helpInColumns(const QString &qtHelp, const QVector<HelpEntry> &entries)
{
    if (displayWidth(qtHelp) == qtHelp.toUcs4().size())
        return qtHelp;
    const QStringList lines = qtHelp.split(QLatin1Char('\n'));
    // The lists start with Qt's own --help, which every command has.
    int first = 0;
    while (first < lines.size() && !readLine(lines[first]).names.endsWith(QLatin1String("--help")))
        ++first;
    if (first == lines.size())
        return qtHelp;

    QHash<QString, QString> known;
    for (const HelpEntry &entry : entries)
        known.insert(entry.names, entry.description);
    QVector<HelpLine> read;
    int widest = 0;
    for (int i = first; i < lines.size(); ++i) {
        const HelpLine line = readLine(lines[i]);
        if (line.goesOn && !read.isEmpty() && read.last().entry) {
            read.last().text += QLatin1Char(' ') + line.text;
            continue;
        }
        read << line;
        if (line.entry)
            widest = qMax(widest, displayWidth(line.names));
    }
    const int namesWidth = qMin(kWidestNames, widest + 1);
    const QString indent(2 + namesWidth + 1, QLatin1Char(' '));
    QString out = QStringList(lines.mid(0, first)).join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (int i = 0; i < read.size(); ++i) {
        const HelpLine &line = read[i];
        if (!line.entry) {
            out += line.text + (i + 1 < read.size() ? QStringLiteral("\n") : QString());
            continue;
        }
        const QString description = known.value(line.names, line.text);
        const QStringList pieces = wrapped(description, kLastColumn - indent.size());
        const QString padding(qMax(0, namesWidth - displayWidth(line.names)), QLatin1Char(' '));
        out += QStringLiteral("  ") + line.names + padding + QLatin1Char(' ') + pieces.value(0) + QLatin1Char('\n');
        for (int p = 1; p < pieces.size(); ++p)
            out += indent + pieces[p] + QLatin1Char('\n');
    }
    return out;
}
