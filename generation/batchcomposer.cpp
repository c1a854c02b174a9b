#include "generation/batchcomposer.h"

#include <QLatin1Char>
#include <QLatin1String>
#include <QStringBuilder>

#include <limits>

namespace {

// Port indexes and port numbers a table covers: every value a port count of 0..255 can give.
constexpr int kTabledHexParts = 256; // port index 0..254 and the port count 255 itself
constexpr int kTabledDecParts = 257; // port numbers up to 255, and one to spare

const QLatin1Char kComma(',');
const QLatin1String kFf("ff");

} // namespace

BatchComposer::BatchComposer(const BatchSettings &settings)
    : s(settings)
    , m_family(settings.tower           ? CodeFamily::Tower
                   : settings.portCodes ? CodeFamily::HexPorts
                                        : CodeFamily::HexDevice)
{
    m_hexParts.reserve(kTabledHexParts);
    for (int v = 0; v < kTabledHexParts; ++v)
        m_hexParts.append(QString::asprintf("%02x", v));
    m_decParts.reserve(kTabledDecParts);
    for (int v = 0; v < kTabledDecParts; ++v)
        m_decParts.append(QString::asprintf("%02d", v));
}

CodeFamily BatchComposer::family() const
{
    return m_family;
}

int BatchComposer::firstDevice() const
{
    return s.startNumber;
}

int BatchComposer::endDevice() const
{
    // Both values fit in an int for the form's ranges; clamp anything wider
    // rather than let the sum wrap round.
    const qint64 end = qint64(s.startNumber) + qMax(0, s.deviceCount);
    return int(qMin<qint64>(end, std::numeric_limits<int>::max()));
}

QString BatchComposer::deviceId(int idByte, int n)
{
    // The number is OR-ed in whole, not cut to 24 bits: that is what the
    // devices in the field carry, so it must stay so.
    const quint32 v = (quint32(idByte) << 24) | quint32(n);
    return QString::asprintf("%02x%02x%02x%02x", v & 0xffu, (v >> 8) & 0xffu, (v >> 16) & 0xffu, (v >> 24) & 0xffu);
}

QString BatchComposer::hexPart(int value) const
{
    if (value >= 0 && value < m_hexParts.size())
        return m_hexParts.at(value);
    return QString::asprintf("%02x", value);
}

QString BatchComposer::decPart(int value) const
{
    if (value >= 0 && value < m_decParts.size())
        return m_decParts.at(value);
    return QString::asprintf("%02d", value);
}

void BatchComposer::composeDevice(int n, BatchSink &sink) const
{
    switch (m_family) {
    case CodeFamily::Tower:
        composeTower(n, sink);
        break;
    case CodeFamily::HexPorts:
        composeHexPorts(n, sink);
        break;
    case CodeFamily::HexDevice:
        composeHexDevice(n, sink);
        break;
    }
}

void BatchComposer::composeTower(int n, BatchSink &sink) const
{
    LabelCall call;
    if (s.portCount == 255) {
        // 255 ports means one label for the whole device, and no list line.
        const QString digits = QString::asprintf("%08d", n);
        call.kind = LabelKind::Hex;
        call.code = s.urlPrefix % digits;
        call.number = s.vendorCode % digits;
        call.port = 0;
        sink.label(call);
        return;
    }
    if (s.portCount <= 0)
        return;

    const QString digits = QString::asprintf("%06d", n);
    const QString codeStem = s.urlPrefix % digits;
    const QString numberStem = s.vendorCode % digits;
    call.kind = LabelKind::Decimal;
    for (int i = 0; i < s.portCount; ++i) {
        const QString index = decPart(i);
        call.code = codeStem % index;
        call.number = numberStem % index;
        call.port = i + 1;
        sink.label(call);
        // The list carries the port index here, like the code, not the port number.
        if (s.decimalPart)
            sink.listLine(call.code % kComma % call.number);
        else
            sink.listLine(call.code);
    }
}

void BatchComposer::composeHexPorts(int n, BatchSink &sink) const
{
    const QString prefix = s.urlPrefix % deviceId(s.idByte, n) % s.separator;
    const QString ffCode = prefix % kFf;
    const QString decimal = s.decimalPart ? QString::asprintf("%08d", n) : QString();

    // The FF line leads the device's lines, although its label comes last.
    if (s.ffLine) {
        if (!s.decimalPart)
            sink.listLine(ffCode);
        else if (s.ffTail)
            sink.listLine(ffCode % kComma % decimal % kFf);
        else
            sink.listLine(ffCode % kComma % decimal);
    }

    LabelCall call;
    call.kind = LabelKind::Decimal;
    call.number = QString::number(n);
    for (int i = 0; i < s.portCount; ++i) {
        call.code = prefix % hexPart(i);
        call.port = i + 1;
        sink.label(call);
        // The code carries the port index, the decimal part the port number.
        if (s.decimalPart)
            sink.listLine(call.code % kComma % decimal % decPart(i + 1));
        else
            sink.listLine(call.code);
    }

    call.kind = LabelKind::Hex;
    call.code = ffCode;
    call.port = 255;
    sink.label(call);
}

void BatchComposer::composeHexDevice(int n, BatchSink &sink) const
{
    LabelCall call;
    call.kind = LabelKind::Decimal;
    call.code = s.urlPrefix % deviceId(s.idByte, n) % s.separator % hexPart(s.portCount);
    call.number = QString::number(n);
    call.port = s.portCount;
    sink.label(call);
    if (s.decimalPart)
        sink.listLine(call.code % kComma % QString::asprintf("%08d", n));
    else
        sink.listLine(call.code);
}

namespace {

class StepCollector : public BatchSink
{
public:
    explicit StepCollector(QVector<BatchStep> &steps)
        : m_steps(steps)
    {
    }

    void label(const LabelCall &call) override
    {
        BatchStep step;
        step.type = BatchStep::Label;
        step.call = call;
        m_steps.append(step);
    }

    void listLine(const QString &line) override
    {
        BatchStep step;
        step.type = BatchStep::Line;
        step.line = line;
        m_steps.append(step);
    }

private:
    QVector<BatchStep> &m_steps;
};

} // namespace

QVector<BatchStep> composeBatch(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    QVector<BatchStep> steps;
    StepCollector collector(steps);
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n)
        composer.composeDevice(n, collector);
    return steps;
}
