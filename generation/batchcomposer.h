#pragma once

#include "generation/batchsettings.h"

#include <QString>
#include <QVector>

// Which of the two kinds of label a code goes on.
enum class LabelKind {
    Decimal, // port suffix "%02d", switched by 是否需要端口号
    Hex      // port suffix "%02x", switched by FF二维码是否带FF
};

// One label of a batch: the text the QR symbol carries, the printed number and the port.
struct LabelCall
{
    LabelKind kind = LabelKind::Decimal;
    QString code;
    QString number;
    int port = 0;
};

// What a batch produces, in order: label calls and list lines interleaved.
class BatchSink
{
public:
    virtual ~BatchSink() = default;
    virtual void label(const LabelCall &call) = 0;
    virtual void listLine(const QString &line) = 0;
};

enum class CodeFamily { Tower, HexPorts, HexDevice };

// Composes the code texts, number texts and list lines of a batch.
class BatchComposer
{
public:
    explicit BatchComposer(const BatchSettings &settings);

    CodeFamily family() const;
    // Device numbers run from firstDevice() to endDevice() - 1; empty when equal.
    int firstDevice() const;
    int endDevice() const;

    // Everything device n produces, in the order the batch produces it.
    void composeDevice(int n, BatchSink &sink) const;

    // The eight lower-case hex digits of the device id of n (little-endian bytes).
    static QString deviceId(int idByte, int n);

private:
    void composeTower(int n, BatchSink &sink) const;
    void composeHexPorts(int n, BatchSink &sink) const;
    void composeHexDevice(int n, BatchSink &sink) const;

    // "%02x" and "%02d" of a port index or port number; looked up, as every
    // device of a batch needs the same few hundred of them.
    QString hexPart(int value) const;
    QString decPart(int value) const;

    BatchSettings s;
    CodeFamily m_family;
    QVector<QString> m_hexParts; // "%02x" of 0..255
    QVector<QString> m_decParts; // "%02d" of 0..256
};

// One step of a batch, for callers that want the whole sequence at once.
struct BatchStep
{
    enum Type { Label, Line } type = Label;
    LabelCall call; // when type == Label
    QString line;   // when type == Line
};

// The whole batch as a list of steps (the caller keeps batches small).
QVector<BatchStep> composeBatch(const BatchSettings &settings);
