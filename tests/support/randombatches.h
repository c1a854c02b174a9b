#pragma once

#include "generation/batchcheck.h"
#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"

#include <QMultiHash>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <iterator>

// Random small batches for the property tests of the code blocks and the record, and the code
// texts the real composer makes of them.

// Every code text of the batch with the device that carries it (several when they collide).
inline QMultiHash<QString, qint64> composedCodes(const BatchSettings &settings)
{
    QMultiHash<QString, qint64> codes;
    const BatchComposer composer(settings);
    struct Sink : BatchSink
    {
        QMultiHash<QString, qint64> *codes = nullptr;
        qint64 device = 0;
        void label(const LabelCall &call) override { codes->insert(call.code, device); }
        void listLine(const QString &) override {}
    } sink;
    sink.codes = &codes;
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n) {
        sink.device = n;
        composer.composeDevice(n, sink);
    }
    return codes;
}

// A small random batch of either scheme, built to meet others: prefixes that share a stem and
// differ by digits or hex letters, separators of digits or none, id bytes whose hex digits are
// decimal ones, device numbers where the digit lengths change.
class RandomBatches
{
public:
    explicit RandomBatches(quint32 seed)
        : m_random(seed)
    {
    }

    BatchSettings next()
    {
        static const QStringList prefixes = {
            QStringLiteral("h/"),  QStringLiteral("h/1"),  QStringLiteral("h/13"),      QStringLiteral("h/130"),
            QStringLiteral("h/9"), QStringLiteral("h/99"), QStringLiteral("h/1300000"), QStringLiteral("h/a"),
            QStringLiteral("h/0"), QStringLiteral("h/00"), QStringLiteral("h/1f"),      QStringLiteral("h"),
        };
        static const QStringList separators = {QString(),           QStringLiteral("0"),
                                               QStringLiteral("1"), QStringLiteral("00"),
                                               QStringLiteral("/"), QStringLiteral("13")};
        static const int idBytes[] = {0x00, 0x01, 0x05, 0x13, 0x99, 0x10, 0xff, 0x0a};
        static const int portCounts[] = {0, 1, 2, 10, 99, 100, 101, 110, 199, 200, 201, 254, 255};
        static const int towerStarts[] = {0,        99,     999995,  9999995, 99999995, 130000, 1300000,
                                          13000001, 123456, 1234561, 100000,  1000001,  999999, 9999999};
        static const int hexStarts[] = {0, 19, 999995, 9999995, 16777211, 0x010101, 0x090909, 0x131313, 0x414243};

        BatchSettings s;
        s.tower = pick(3) == 0;
        s.portCodes = pick(3) != 0;
        s.urlPrefix = prefixes.at(pick(prefixes.size()));
        s.separator = separators.at(pick(separators.size()));
        s.idByte = idBytes[pick(int(std::size(idBytes)))];
        s.portCount = pick(4) == 0 ? pick(256) : portCounts[pick(int(std::size(portCounts)))];
        s.vendorCode = QStringLiteral("WKLB");
        const int start =
            s.tower ? towerStarts[pick(int(std::size(towerStarts)))] : hexStarts[pick(int(std::size(hexStarts)))];
        s.startNumber = qMax(0, start + pick(9) - 4);
        s.deviceCount = 1 + pick(4);
        const qint64 limit = s.tower ? kLastDeviceNumber : kLastDistinctHexDevice;
        if (qint64(s.startNumber) + s.deviceCount - 1 > limit)
            s.startNumber = int(limit - s.deviceCount + 1);
        return s;
    }

    // A batch of random kind that makes the code text `code` (taken from another batch), or one
    // that just misses it (its devices stop short of, or start after, the device making it);
    // false when the kind drawn cannot make that text.
    bool aimedAt(const QString &code, bool miss, BatchSettings *out)
    {
        static const QStringList separators = {QString(), QStringLiteral("0"), QStringLiteral("00"),
                                               QStringLiteral("1"), QStringLiteral("/")};
        BatchSettings s;
        s.vendorCode = QStringLiteral("WKLB");
        s.tower = pick(2) == 0;
        s.portCodes = pick(3) != 0;
        // Any cut of the text from the shared stem "h" on may be the prefix.
        const int tailMin = s.tower ? 8 : 10;
        if (code.size() - tailMin < 1)
            return false;
        const int cut = 1 + pick(code.size() - tailMin);
        s.urlPrefix = code.left(cut);
        const QString rest = code.mid(cut);
        qint64 device = -1;
        if (s.tower) {
            for (const QChar c : rest) {
                if (!c.isDigit())
                    return false;
            }
            const int portDigits = pick(3) + 1; // 1: a whole device's code, 2 or 3: a port index
            if (portDigits == 1) {
                device = rest.toLongLong();
                if (QString::asprintf("%08lld", device) != rest)
                    return false;
                s.portCount = 255;
            } else {
                device = rest.left(rest.size() - portDigits).toLongLong();
                const int index = rest.right(portDigits).toInt();
                if (QString::asprintf("%06lld%02d", device, index) != rest || index > 253)
                    return false;
                s.portCount = index + 1 + pick(qMax(1, 254 - index));
            }
        } else {
            s.separator = separators.at(pick(separators.size()));
            if (rest.size() != 10 + s.separator.size() || rest.mid(8, s.separator.size()) != s.separator)
                return false;
            bool ok = false;
            const uint id = rest.left(8).toUInt(&ok, 16);
            const int port = rest.right(2).toInt(&ok, 16);
            if (!ok || rest.left(8) != rest.left(8).toLower())
                return false;
            device = qint64((id >> 24) | ((id >> 16) & 0xffu) << 8 | ((id >> 8) & 0xffu) << 16);
            s.idByte = int(id & 0xffu);
            if (s.portCodes)
                s.portCount = port == 255 ? pick(256) : port + 1 + pick(255 - port);
            else
                s.portCount = port;
        }
        if (device < 0 || device > (s.tower ? kLastDeviceNumber : kLastDistinctHexDevice))
            return false;
        const int before = pick(3);
        s.deviceCount = 1 + pick(4);
        s.startNumber = int(qMax<qint64>(0, device - before));
        if (miss) {
            if (pick(2) == 0 && device > 0) // stop just short of it
                s.deviceCount = int(qMin<qint64>(s.deviceCount, device - s.startNumber));
            else
                s.startNumber = int(device + 1);
        }
        if (s.deviceCount < 1
            || qint64(s.startNumber) + s.deviceCount - 1 > (s.tower ? kLastDeviceNumber : kLastDistinctHexDevice))
            return false;
        *out = s;
        return true;
    }

    // The i-th pair of a property test: a third of the second batches are drawn freely, a third
    // are made to share one of the first's codes and a third to just miss it.
    void nextPair(int i, BatchSettings *a, BatchSettings *b)
    {
        *a = next();
        *b = next();
        const QMultiHash<QString, qint64> codesA = composedCodes(*a);
        if (i % 3 == 0 || codesA.isEmpty())
            return;
        const QList<QString> keys = codesA.uniqueKeys();
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (aimedAt(keys.at(pick(keys.size())), i % 3 == 2, b))
                return;
        }
    }

    int pick(int n) { return int(m_random.bounded(quint32(n))); }

private:
    QRandomGenerator m_random;
};

inline QString describeBatch(const BatchSettings &s)
{
    return QStringLiteral("%1 prefix \"%2\" sep \"%3\" id %4 ports %5 devices %6+%7")
        .arg(s.tower           ? QStringLiteral("tower")
                 : s.portCodes ? QStringLiteral("hex-ports")
                               : QStringLiteral("hex-device"))
        .arg(s.urlPrefix, s.separator)
        .arg(s.idByte)
        .arg(s.portCount)
        .arg(s.startNumber)
        .arg(s.deviceCount);
}
