#include "labels/batchrefusals.h"

#include "labels/symbollevel.h"

#include "generation/batchcheck.h"
#include "generation/batchcomposer.h"
#include "generation/uitext.h"
#include "pictures/cpucount.h"
#include "qr/qrsymbol.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

namespace {

// The widest symbol there is: version 40.
constexpr int kWidestSymbol = 177;

// What the encoder looks at in a byte when it splits a text into segments (8-bit hint, case
// sensitive): a digit, another character of the alphanumeric set (upper-case letters and
// " $%*+-./:"), the NUL that ends the text, or any other byte.
char kindOf(char byte)
{
    if (byte >= '0' && byte <= '9')
        return 'n';
    if ((byte >= 'A' && byte <= 'Z') || byte == ' ' || byte == '$' || byte == '%' || byte == '*' || byte == '+'
        || byte == '-' || byte == '.' || byte == '/' || byte == ':')
        return 'a';
    return byte == 0 ? 'z' : 'b';
}

QByteArray kindsOf(const QString &text)
{
    QByteArray kinds = text.toUtf8();
    for (char &byte : kinds)
        byte = kindOf(byte);
    return kinds;
}

// The code texts that stand for every code text of a batch, each as what follows the URL prefix
// (every code text begins with it), in the order the batch makes them. The encoder gives two
// texts whose bytes are of the same kinds in the same order segments of the same modes and
// lengths, hence the same number of bits and the same version; the URL prefix and the
// separator are the same in every code of a batch, so the part after the prefix decides, and
// one text stands for each sequence of kinds that part takes in the batch.
class Candidates : public BatchSink
{
public:
    explicit Candidates(const BatchSettings &settings)
    {
        // Composed without the prefix, which can be thousands of characters long.
        BatchSettings withoutPrefix = settings;
        withoutPrefix.urlPrefix.clear();
        const BatchComposer composer(withoutPrefix);
        for (int n : representativeDevices(composer, settings))
            composer.composeDevice(n, *this);
    }

    const QVector<QString> &rests() const { return m_rests; }

private:
    void label(const LabelCall &call) override
    {
        const QString &rest = call.code;
        const QByteArray kinds = kindsOf(rest);
        if (!m_seen.contains(kinds)) {
            m_seen.insert(kinds);
            m_rests << rest;
        }
    }
    void listLine(const QString &) override {}

    // Devices whose codes take every sequence of kinds that the batch's codes take, each the
    // first device of the batch with its sequence, in ascending order. Every device has the same
    // port parts, so the devices alone decide.
    static QVector<int> representativeDevices(const BatchComposer &composer, const BatchSettings &settings)
    {
        const qint64 first = composer.firstDevice();
        const qint64 end = composer.endDevice();
        QVector<int> devices;
        if (first >= end)
            return devices;
        if (composer.family() == CodeFamily::Tower) {
            // Decimal digits only: the number of digits decides, and it grows at each power of ten.
            devices << int(first);
            for (qint64 power = 10; power < end; power *= 10) {
                if (power > first)
                    devices << int(power);
            }
            return devices;
        }
        // Hexadecimal ids: which of the eight digits are letters decides.
        QMap<QByteArray, qint64> firstByKinds;
        const auto add = [&](qint64 n) {
            const QByteArray kinds = kindsOf(BatchComposer::deviceId(settings.idByte, int(n)));
            const auto found = firstByKinds.find(kinds);
            if (found == firstByKinds.end())
                firstByKinds.insert(kinds, n);
            else if (n < found.value())
                found.value() = n;
        };
        visitHexDigits(0, 8, first, end, add);
        QVector<qint64> sorted = firstByKinds.values().toVector();
        std::sort(sorted.begin(), sorted.end());
        for (qint64 n : sorted)
            devices << int(n);
        return devices;
    }

    // Walks the device numbers in [first, end) as a tree of hexadecimal digits, from the top:
    // `value` is the digits fixed so far, `free` the number of lower digits left. A subtree
    // that lies wholly in the range, with only digits of the 24 low bits free (each printed
    // alone as one digit of the id), gives its smallest number for each choice of digit or
    // letter in its free digits: 0 for a digit, a for a letter.
    template <typename Add> static void visitHexDigits(qint64 value, int free, qint64 first, qint64 end, const Add &add)
    {
        const qint64 start = value << (4 * free);
        const qint64 stop = (value + 1) << (4 * free);
        if (stop <= first || start >= end)
            return;
        if (start >= first && stop <= end && free <= 6) {
            for (int letters = 0; letters < (1 << free); ++letters) {
                qint64 n = start;
                for (int digit = 0; digit < free; ++digit) {
                    if (letters & (1 << digit))
                        n |= qint64(0xa) << (4 * digit);
                }
                add(n);
            }
            return;
        }
        for (int digit = 0; digit < 16; ++digit)
            visitHexDigits(value * 16 + digit, free - 1, first, end, add);
    }

    QSet<QByteArray> m_seen;
    QVector<QString> m_rests;
};

// Symbols wider than any: what a text that fits none ranks as.
int rankOf(int width)
{
    return width == 0 ? INT_MAX : width;
}

// Runs job(i) for every i in `order` on a few threads, as a long code takes milliseconds to
// encode, until a job returns false; gives an i whose job did, or -1 when every job returned true.
template <typename Job> int runInTurn(const QVector<int> &order, const Job &job)
{
    std::atomic<int> next{0};
    std::atomic<int> stoppedAt{-1};
    const auto work = [&] {
        for (int k = next++; k < order.size() && stoppedAt.load() < 0; k = next++) {
            if (!job(order.at(k)))
                stoppedAt = order.at(k);
        }
    };
    const int threads = qBound(1, qMin(usableCoreCount(), order.size() / 8), 8);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    return stoppedAt;
}

QVector<int> inOrder(int count)
{
    QVector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    return order;
}

// The width of the symbol of prefix + each rest at the level.
QVector<int> widthsOf(const QString &prefix, const QVector<QString> &rests, QrLevel level)
{
    QVector<int> widths(rests.size());
    runInTurn(inOrder(rests.size()), [&](int i) {
        widths[i] = QrSymbol::widthOf(prefix + rests.at(i), level);
        return true;
    });
    return widths;
}

// The index of the first rest whose symbol is the widest, or -1 without rests.
int widestOf(const QVector<int> &widths)
{
    int widest = -1;
    for (int i = 0; i < widths.size(); ++i) {
        if (widest < 0 || rankOf(widths.at(i)) > rankOf(widths.at(widest)))
            widest = i;
    }
    return widest;
}

bool fitsWithin(int width, int widest)
{
    return width > 0 && width <= widest;
}

// The fewest characters to take off the end of the prefix so that every code text's symbol is
// at most `widest` modules wide, starting from the rest at `failing`, which does not fit with
// the whole prefix; -1 when not even an empty prefix does. The search on one code text takes
// it that a shorter prefix never needs a wider symbol; the answer is then checked on every code
// text, so that it is always enough. The check takes the widest with the whole prefix (`widths`)
// first: a rest that still does not fit is most likely among them.
int charactersToDrop(const QString &prefix, const QVector<QString> &rests, const QVector<int> &widths, int widest,
                     int failing, QrLevel level)
{
    const int length = prefix.size();
    const auto fits = [&](int drop, int rest) {
        return fitsWithin(QrSymbol::widthOf(prefix.left(length - drop) + rests.at(rest), level), widest);
    };
    QVector<int> widestFirst = inOrder(rests.size());
    std::stable_sort(widestFirst.begin(), widestFirst.end(),
                     [&](int a, int b) { return rankOf(widths.at(a)) > rankOf(widths.at(b)); });
    int low = 1;
    for (;;) {
        if (!fits(length, failing))
            return -1;
        int high = length;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (fits(mid, failing))
                high = mid;
            else
                low = mid + 1;
        }
        failing = runInTurn(widestFirst, [&](int rest) { return fits(low, rest); });
        if (failing < 0)
            return low;
        ++low;
    }
}

struct Widest
{
    int width = 0; // 0: some code fits no symbol (or there is none)
    QString code;
    int rest = -1;
    QVector<int> widths; // of every rest
};

Widest widestSymbol(const BatchSettings &settings, const Candidates &candidates)
{
    Widest widest;
    widest.widths = widthsOf(settings.urlPrefix, candidates.rests(), qrLevelOf(settings.errorCorrection));
    widest.rest = widestOf(widest.widths);
    if (widest.rest >= 0) {
        widest.width = widest.widths.at(widest.rest);
        widest.code = settings.urlPrefix + candidates.rests().at(widest.rest);
    }
    return widest;
}

// The highest level below the batch's at which every code text's symbol is at most `widest`
// modules wide with the whole prefix; the batch's own level when there is none.
ErrorCorrection lowerLevelWithin(const BatchSettings &settings, const Candidates &candidates, int widest)
{
    const int chosen = errorCorrectionLevels().indexOf(settings.errorCorrection);
    for (int i = chosen - 1; i >= 0; --i) {
        const ErrorCorrection lower = errorCorrectionLevels().at(i);
        const QVector<int> widths = widthsOf(settings.urlPrefix, candidates.rests(), qrLevelOf(lower));
        if (std::all_of(widths.begin(), widths.end(), [widest](int width) { return fitsWithin(width, widest); }))
            return lower;
    }
    return settings.errorCorrection;
}

// The sentence that names a lower level with which the batch passes as it is, or nothing.
QString lowerLevelAdvice(const BatchSettings &settings, const Candidates &candidates, int widest)
{
    const ErrorCorrection lower = lowerLevelWithin(settings, candidates, widest);
    if (lower == settings.errorCorrection)
        return QString();
    return UiText::tr("或者把纠错等级降为 %1（约 %2% 的二维码损坏仍可读出），URL 前缀就不必缩短。")
        .arg(errorCorrectionLetter(lower))
        .arg(errorCorrectionPercent(lower));
}

QString capacityRefusal(const BatchSettings &settings, const Candidates &candidates, const Widest &widest)
{
    if (widest.rest < 0 || widest.width != 0)
        return QString();
    const QString &prefix = settings.urlPrefix;
    const QrLevel level = qrLevelOf(settings.errorCorrection);
    const int drop = charactersToDrop(prefix, candidates.rests(), widest.widths, kWidestSymbol, widest.rest, level);
    const QString head = UiText::tr("代码文本太长，纠错等级 %1 的二维码无法容纳：\n%2\n这段代码文本有 %3 字节，")
                             .arg(errorCorrectionLetter(settings.errorCorrection), widest.code,
                                  QString::number(widest.code.toUtf8().size()));
    const QString advice = lowerLevelAdvice(settings, candidates, kWidestSymbol);
    if (drop < 0)
        return head + UiText::tr("即使不用 URL 前缀也放不下。请缩短分隔符。") + advice;
    const QString shortened = prefix.left(prefix.size() - drop) + candidates.rests().at(widest.rest);
    return head
        + UiText::tr("这批标签的这种代码文本最多 %1 字节才能放进二维码。请把 URL 前缀缩短至少 %2 个字符"
                     "（现在是 %3 个字符，最多 %4 个字符）。")
              .arg(shortened.toUtf8().size())
              .arg(drop)
              .arg(prefix.size())
              .arg(prefix.size() - drop)
        + advice;
}

QString moduleRefusal(const BatchSettings &settings, const Candidates &candidates, const Widest &widest)
{
    if (widest.rest < 0 || widest.width == 0 || kLabelSymbolSide / widest.width >= kSmallestPrintedModule)
        return QString();
    // The widest symbol that still gets such modules: 137 modules, version 30.
    const int widestPrinted = 17 + (kLabelSymbolSide / kSmallestPrintedModule - 17) / 4 * 4;
    const QString &prefix = settings.urlPrefix;
    const int drop = charactersToDrop(prefix, candidates.rests(), widest.widths, widestPrinted, widest.rest,
                                      qrLevelOf(settings.errorCorrection));
    const int module = kLabelSymbolSide / widest.width;
    const QString head =
        UiText::tr(
            "二维码的模块太小，标签无法清楚地打印和扫描：这批标签中最长的代码文本需要纠错等级 %7、版本 %1 的二维码"
            "（%2 × %2 个模块），在 %3 × %3 像素的二维码区域里每个模块只有 %4 × %4 像素，至少要 %5 × %5 像素：\n%6\n")
            .arg((widest.width - 17) / 4)
            .arg(widest.width)
            .arg(kLabelSymbolSide)
            .arg(module)
            .arg(kSmallestPrintedModule)
            .arg(widest.code, errorCorrectionLetter(settings.errorCorrection));
    const QString advice = lowerLevelAdvice(settings, candidates, widestPrinted);
    if (drop < 0)
        return head + UiText::tr("即使不用 URL 前缀也不行。请缩短分隔符。") + advice;
    return head
        + UiText::tr("要让模块至少有 %1 × %1 像素，这批标签的 URL 前缀最长 %2 个字符（现在是 %3 个字符）。")
              .arg(kSmallestPrintedModule)
              .arg(prefix.size() - drop)
              .arg(prefix.size())
        + advice;
}

} // namespace

int widestSymbolOf(const BatchSettings &settings, QString *widestCode)
{
    const Widest widest = widestSymbol(settings, Candidates(settings));
    if (widestCode)
        *widestCode = widest.code;
    return widest.width;
}

QString symbolCapacityRefusal(const BatchSettings &settings)
{
    const Candidates candidates(settings);
    return capacityRefusal(settings, candidates, widestSymbol(settings, candidates));
}

QString moduleSizeRefusal(const BatchSettings &settings)
{
    const Candidates candidates(settings);
    return moduleRefusal(settings, candidates, widestSymbol(settings, candidates));
}

QString labelBatchRefusal(const BatchSettings &settings, const LabelOptions &options)
{
    QString refusal = batchRefusal(settings, options.savePictures);
    if (refusal.isEmpty() && options.savePictures) {
        // The list alone has no symbol to print: only pictures need the symbol checks.
        const Candidates candidates(settings);
        const Widest widest = widestSymbol(settings, candidates);
        refusal = capacityRefusal(settings, candidates, widest);
        if (refusal.isEmpty())
            refusal = moduleRefusal(settings, candidates, widest);
    }
    return refusal;
}

QString printedLabelsRefusal(const BatchSettings &settings, const LabelOptions &options)
{
    QString refusal = labelBatchRefusal(settings, options);
    if (refusal.isEmpty() && !options.savePictures)
        refusal = symbolCapacityRefusal(settings);
    return refusal;
}
