#pragma once

#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"
#include "generation/codeblock.h"

#include <QString>
#include <QVector>

// What makes a batch's code texts apart from its device range.
struct CodeTemplate
{
    CodeFamily scheme = CodeFamily::HexPorts;
    QString urlPrefix;
    QString separator; // hexadecimal only
    int idByte = 0;    // hexadecimal only
    int portCount = 0;

    static CodeTemplate of(const BatchSettings &settings);
};

// One block of a batch's code texts, and how its points name the batch's devices and ports.
struct BatchBlock
{
    enum class Layout {
        TowerPorts,     // tail = base + device * 100 + port index (indexes 0..99)
        TowerWidePorts, // tail = base + device * 1000 + port index (indexes 100..253)
        TowerDevice,    // tail = base + device (255 ports: one code per device)
        Hex             // h = device, k = id byte, p = port index (255: ff; device codes: the count)
    };
    CodeBlock block;
    Layout layout = Layout::Hex;
    qint64 base = 0; // decimal: the value of the URL prefix's own digits in the tail

    // The device of a point of the box; the greatest point gives the greatest device.
    qint64 deviceAt(qint64 h, int k, int p) const;
    // The port index of a point, or -1 for a whole-device code (tower, 255 ports).
    int portAt(qint64 h, int k, int p) const;
};

// The code texts of devices first..last of a batch, as a few blocks: one or two per digit length
// of the device number and of the port index (tower), two or one (hexadecimal). Every code text
// of those devices is in exactly one point of one block.
QVector<BatchBlock> batchBlocks(const CodeTemplate &codes, qint64 first, qint64 last);
QVector<BatchBlock> batchBlocks(const BatchSettings &settings);

// Two devices (or ports) of one batch that would carry the same code text.
struct SharedCode
{
    bool found = false;
    QString code;
    qint64 device = 0, otherDevice = 0;
    int port = -1, otherPort = -1; // port indexes; -1: the whole device's code
};
SharedCode sharedCodeWithin(const QVector<BatchBlock> &blocks);

// The greatest (least) device of first..last whose code texts meet `other`, or -1 when none does.
qint64 lastDeviceMeeting(const CodeTemplate &codes, qint64 first, qint64 last, const CodeBlock &other);
qint64 firstDeviceMeeting(const CodeTemplate &codes, qint64 first, qint64 last, const CodeBlock &other);
