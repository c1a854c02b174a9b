// What a batch composes: label calls and list lines, in order, for each code family.
#include "generation/batchcomposer.h"

#include <QtTest>

// Turns the steps returned by composeBatch into short texts and compares them with literal tables,
// so that order, number and content of the steps are checked together. Many rows take one worked
// example and change a switch or a number, and the difference from the base row shows what that
// change does. Three families are covered: a hex code for each port, one hex code for the device,
// and decimal tower codes. Batches with hundreds of ports are checked by step count and single
// positions, and the device id also has a table of its own.
Q_DECLARE_METATYPE(BatchSettings)

namespace {

// One step as "showLabel|code|number|port", "showLabelHex|code|number|port" or "line|text".
QStringList render(const QVector<BatchStep> &steps)
{
    QStringList out;
    for (const BatchStep &step : steps) {
        // A step of any other type is read as a label call.
        if (step.type == BatchStep::Line) {
            out << QStringLiteral("line|") + step.line;
        } else {
            const LabelCall &c = step.call;
            // The first arg call fills %1 to %3 in one go, which leaves %4 as the lowest marker
            // for the port.
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(c.kind == LabelKind::Hex ? "showLabelHex" : "showLabel", c.code, c.number)
                       .arg(c.port);
        }
    }
    return out;
}

// Prefix P, device 123, two ports, id byte 17, separator ":", vendor WKLB, every list switch on.
BatchSettings worked()
{
    BatchSettings s;
    s.urlPrefix = QStringLiteral("P");
    // Values that are easy to trace: 123 is 7b in hex and the id byte 17 is 11, which gives the
    // device id 7b000011 seen throughout the tables.
    s.startNumber = 123;
    s.deviceCount = 1;
    s.portCount = 2;
    s.idByte = 17;
    s.separator = QStringLiteral(":");
    s.vendorCode = QStringLiteral("WKLB");
    s.decimalPart = true;
    s.ffLine = true;
    s.ffTail = true;
    s.portCodes = true;
    s.tower = false;
    return s;
}

// Applies change to a fresh copy of the worked example, so one row cannot affect another. It takes
// the named functions below as well as lambdas, and a lambda can combine several changes.
template <typename F> BatchSettings worked(F change)
{
    BatchSettings s = worked();
    change(s);
    return s;
}

// One code for the whole device instead of one for each port.
void hexDevice(BatchSettings &s)
{
    s.portCodes = false;
}
// Only the family changes: portCodes stays on and the separator stays set, and the expected tower
// rows show that neither reaches the codes.
void tower(BatchSettings &s)
{
    s.tower = true;
}

// The form's start values with prefix U.
BatchSettings formPresets(int deviceCount, int portCount)
{
    // startNumber, idByte and the list switches keep the defaults of BatchSettings. The rows built
    // on this therefore pin those defaults too: 13000001 with id byte 5 gives 415dc605, and a
    // changed default makes them fail.
    BatchSettings s;
    s.urlPrefix = QStringLiteral("U");
    s.separator = QStringLiteral("/");
    s.deviceCount = deviceCount;
    s.portCount = portCount;
    return s;
}

} // namespace

class TestBatchComposer : public QObject
{
    Q_OBJECT

private slots:
    void batch_data();
    void batch();
    void manyPorts_data();
    void manyPorts();
    void deviceId_data();
    void deviceId();
};

void TestBatchComposer::batch_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<QStringList>("expected");

    // The steps after the FF line, shared by the rows in which only that line differs. Codes count
    // ports from 0 in hex, while the label's port and the decimal number in the list count from 1:
    // code :00 goes with port 1 and with 00000123 followed by 01. The FF label closes the device
    // as port 255 and has no list line after it.
    const QStringList hexPortsTail = {
        "showLabel|P7b000011:00|123|1", "line|P7b000011:00,0000012301",      "showLabel|P7b000011:01|123|2",
        "line|P7b000011:01,0000012302", "showLabelHex|P7b000011:ff|123|255",
    };
    // The FF line opens the device although its label comes last. With ffTail its decimal part is
    // 00000123ff, without it 00000123.
    QTest::newRow("hex ports") << worked() << (QStringList{"line|P7b000011:ff,00000123ff"} + hexPortsTail);
    QTest::newRow("hex ports, no ff tail") << worked([](BatchSettings &s) { s.ffTail = false; })
                                           << (QStringList{"line|P7b000011:ff,00000123"} + hexPortsTail);
    // The comma goes together with the decimal part, also in the FF line, so ffTail has nothing
    // left to act on.
    QTest::newRow("hex ports, no decimal part") << worked([](BatchSettings &s) { s.decimalPart = false; })
                                                << QStringList{
                                                       "line|P7b000011:ff", "showLabel|P7b000011:00|123|1",
                                                       "line|P7b000011:00", "showLabel|P7b000011:01|123|2",
                                                       "line|P7b000011:01", "showLabelHex|P7b000011:ff|123|255",
                                                   };
    QTest::newRow("hex ports, no ff line: ff label still last")
        << worked([](BatchSettings &s) { s.ffLine = false; }) << hexPortsTail;
    // Zero ports still leave the FF line and label, because these belong to the device and not to
    // a port.
    QTest::newRow("hex ports, no ports") << worked([](BatchSettings &s) {
        s.portCount = 0;
    }) << QStringList{"line|P7b000011:ff,00000123ff", "showLabelHex|P7b000011:ff|123|255"};
    QTest::newRow("hex ports, no ports, no ff line") << worked([](BatchSettings &s) {
        s.portCount = 0;
        s.ffLine = false;
    }) << QStringList{"showLabelHex|P7b000011:ff|123|255"};

    // The suffix is the port count in two hex digits, so 2 ports give :02. The list line has the
    // bare eight-digit number, without a tail even though ffTail is on.
    QTest::newRow("hex device") << worked(hexDevice)
                                << QStringList{"showLabel|P7b000011:02|123|2", "line|P7b000011:02,00000123"};
    QTest::newRow("hex device, no decimal part") << worked([](BatchSettings &s) {
        hexDevice(s);
        s.decimalPart = false;
    }) << QStringList{"showLabel|P7b000011:02|123|2", "line|P7b000011:02"};
    QTest::newRow("hex device, no ports") << worked([](BatchSettings &s) {
        hexDevice(s);
        s.portCount = 0;
    }) << QStringList{"showLabel|P7b000011:00|123|0", "line|P7b000011:00,00000123"};
    // The code ends in ff just as an FF label does, yet this is a plain showLabel step followed by
    // its own list line.
    QTest::newRow("hex device, 255 ports") << worked([](BatchSettings &s) {
        hexDevice(s);
        s.portCount = 255;
    }) << QStringList{"showLabel|P7b000011:ff|123|255", "line|P7b000011:ff,00000123"};

    // Tower codes are decimal: six digits for the device and two for the port index counted from
    // 0, so 000123 and 00 make 00012300. The label's port still counts from 1. The prefix and the
    // vendor code stand before the same digits, and there are no FF steps.
    const QStringList towerLines = {
        "showLabel|P00012300|WKLB00012300|1",
        "line|P00012300,WKLB00012300",
        "showLabel|P00012301|WKLB00012301|2",
        "line|P00012301,WKLB00012301",
    };
    QTest::newRow("tower") << worked(tower) << towerLines;
    QTest::newRow("tower ignores check_num") << worked([](BatchSettings &s) {
        tower(s);
        s.portCodes = false;
    }) << towerLines;
    QTest::newRow("tower, no decimal part") << worked([](BatchSettings &s) {
        tower(s);
        s.decimalPart = false;
    })
                                            << QStringList{
                                                   "showLabel|P00012300|WKLB00012300|1",
                                                   "line|P00012300",
                                                   "showLabel|P00012301|WKLB00012301|2",
                                                   "line|P00012301",
                                               };
    // At 255 ports a tower device is labelled as a whole: the number is padded to eight digits,
    // 00000123, without a port index, the label is of the Hex kind and its port is 0. No list line
    // follows, although decimalPart is on.
    QTest::newRow("tower, 255 ports: one label, no line") << worked([](BatchSettings &s) {
        tower(s);
        s.portCount = 255;
    }) << QStringList{"showLabelHex|P00000123|WKLB00000123|0"};
    // Both hex families still print a device code at zero ports; a tower batch gives no steps at
    // all.
    QTest::newRow("tower, no ports") << worked([](BatchSettings &s) {
        tower(s);
        s.portCount = 0;
    }) << QStringList();

    // Without a device not even the FF steps appear, which zero ports alone would leave.
    QTest::newRow("no devices, hex ports") << worked([](BatchSettings &s) { s.deviceCount = 0; }) << QStringList();
    QTest::newRow("no devices, hex device") << worked([](BatchSettings &s) {
        hexDevice(s);
        s.deviceCount = 0;
    }) << QStringList();
    QTest::newRow("no devices, tower") << worked([](BatchSettings &s) {
        tower(s);
        s.deviceCount = 0;
    }) << QStringList();

    // Empty texts vanish without a placeholder, so id and suffix run together as 7b000011ff. One
    // port keeps the expected lists short.
    const auto emptyTexts = [](BatchSettings &s) {
        s.urlPrefix.clear();
        s.separator.clear();
        s.vendorCode.clear();
        s.portCount = 1;
    };
    QTest::newRow("hex ports, empty prefix and separator") << worked(emptyTexts)
                                                           << QStringList{
                                                                  "line|7b000011ff,00000123ff",
                                                                  "showLabel|7b00001100|123|1",
                                                                  "line|7b00001100,0000012301",
                                                                  "showLabelHex|7b000011ff|123|255",
                                                              };
    QTest::newRow("tower, empty prefix and vendor code") << worked([&](BatchSettings &s) {
        emptyTexts(s);
        tower(s);
    }) << QStringList{"showLabel|00012300|00012300|1", "line|00012300,00012300"};

    // Zero is an ordinary id byte and device number: it is padded like any other and not taken as
    // unset.
    const auto zero = [](BatchSettings &s) {
        s.idByte = 0;
        s.startNumber = 0;
    };
    QTest::newRow("hex device, id byte 0, device 0") << worked([&](BatchSettings &s) {
        zero(s);
        hexDevice(s);
    }) << QStringList{"showLabel|P00000000:02|0|2", "line|P00000000:02,00000000"};
    QTest::newRow("tower, device 0") << worked([&](BatchSettings &s) {
        zero(s);
        tower(s);
        s.portCount = 1;
    }) << QStringList{"showLabel|P00000000|WKLB00000000|1", "line|P00000000,WKLB00000000"};

    // Wider numbers are printed in full, never cut to the format's width.
    const auto wide = [](BatchSettings &s) {
        // Three devices from 99999999 cross from eight digits to nine. The padding is a minimum
        // width, so port 1 of device 100000000 is listed as 10000000001.
        s.startNumber = 99999999;
        s.deviceCount = 3;
        s.portCount = 1;
    };
    // 99999999 is 05f5e0ff in hex. Written low byte first this gives ff, e0 and f5, and the fourth
    // byte 05 merges with the id byte 11 to 15, which is why these ids end in 15.
    QTest::newRow("hex ports, nine-digit devices")
        << worked(wide)
        << QStringList{
               "line|Pffe0f515:ff,99999999ff",  "showLabel|Pffe0f515:00|99999999|1",
               "line|Pffe0f515:00,9999999901",  "showLabelHex|Pffe0f515:ff|99999999|255",
               "line|P00e1f515:ff,100000000ff", "showLabel|P00e1f515:00|100000000|1",
               "line|P00e1f515:00,10000000001", "showLabelHex|P00e1f515:ff|100000000|255",
               "line|P01e1f515:ff,100000001ff", "showLabel|P01e1f515:00|100000001|1",
               "line|P01e1f515:00,10000000101", "showLabelHex|P01e1f515:ff|100000001|255",
           };
    QTest::newRow("hex device, nine-digit devices")
        << worked([&](BatchSettings &s) {
               wide(s);
               hexDevice(s);
           })
        << QStringList{
               "showLabel|Pffe0f515:01|99999999|1",  "line|Pffe0f515:01,99999999",
               "showLabel|P00e1f515:01|100000000|1", "line|P00e1f515:01,100000000",
               "showLabel|P01e1f515:01|100000001|1", "line|P01e1f515:01,100000001",
           };
    // The device field of a tower number is only six digits wide, so already 99999999 exceeds it:
    // with port index 00 it becomes 9999999900.
    QTest::newRow("tower, nine-digit devices")
        << worked([&](BatchSettings &s) {
               wide(s);
               tower(s);
           })
        << QStringList{
               "showLabel|P9999999900|WKLB9999999900|1",   "line|P9999999900,WKLB9999999900",
               "showLabel|P10000000000|WKLB10000000000|1", "line|P10000000000,WKLB10000000000",
               "showLabel|P10000000100|WKLB10000000100|1", "line|P10000000100,WKLB10000000100",
           };
    QTest::newRow("tower, 255 ports, nine-digit devices") << worked([&](BatchSettings &s) {
        wide(s);
        tower(s);
        s.portCount = 255;
    })
                                                          << QStringList{
                                                                 "showLabelHex|P99999999|WKLB99999999|0",
                                                                 "showLabelHex|P100000000|WKLB100000000|0",
                                                                 "showLabelHex|P100000001|WKLB100000001|0",
                                                             };

    // 13000001 is c65d41 in hex, written low byte first as 415dc6 and followed by the id byte 05.
    // The tenth port shows the two ways of counting: its code ends in 09, its list number in 10.
    QTest::newRow("form presets") << formPresets(1, 10)
                                  << QStringList{
                                         "line|U415dc605/ff,13000001ff", "showLabel|U415dc605/00|13000001|1",
                                         "line|U415dc605/00,1300000101", "showLabel|U415dc605/01|13000001|2",
                                         "line|U415dc605/01,1300000102", "showLabel|U415dc605/02|13000001|3",
                                         "line|U415dc605/02,1300000103", "showLabel|U415dc605/03|13000001|4",
                                         "line|U415dc605/03,1300000104", "showLabel|U415dc605/04|13000001|5",
                                         "line|U415dc605/04,1300000105", "showLabel|U415dc605/05|13000001|6",
                                         "line|U415dc605/05,1300000106", "showLabel|U415dc605/06|13000001|7",
                                         "line|U415dc605/06,1300000107", "showLabel|U415dc605/07|13000001|8",
                                         "line|U415dc605/07,1300000108", "showLabel|U415dc605/08|13000001|9",
                                         "line|U415dc605/08,1300000109", "showLabel|U415dc605/09|13000001|10",
                                         "line|U415dc605/09,1300000110", "showLabelHex|U415dc605/ff|13000001|255",
                                     };
    // A device is finished, FF label included, before the next one begins.
    QTest::newRow("form presets, two devices")
        << formPresets(2, 1)
        << QStringList{
               "line|U415dc605/ff,13000001ff", "showLabel|U415dc605/00|13000001|1",
               "line|U415dc605/00,1300000101", "showLabelHex|U415dc605/ff|13000001|255",
               "line|U425dc605/ff,13000002ff", "showLabel|U425dc605/00|13000002|1",
               "line|U425dc605/00,1300000201", "showLabelHex|U425dc605/ff|13000002|255",
           };
}

void TestBatchComposer::batch()
{
    QFETCH(BatchSettings, settings);
    QFETCH(QStringList, expected);
    // Comparing whole lists also catches a step that is missing, added or out of order.
    QCOMPARE(render(composeBatch(settings)), expected);
}

// Port counts too large for a full table: the step count and the steps that matter.
void TestBatchComposer::manyPorts_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("step");

    // One FF line, 255 * 2 port steps and one FF label make 512 steps. The label of port index i
    // is at 1 + 2 * i with its line right after it, so index 100, hex 64, is at 201 and 202.
    const BatchSettings hex255 = worked([](BatchSettings &s) { s.portCount = 255; });
    // FF line, then label and line for each port, then the FF label.
    QTest::newRow("hex ports 255, index 100") << hex255 << 512 << 201 << "showLabel|P7b000011:64|123|101";
    // Two digits are a minimum for the decimal port as well: port 101 is written in full after
    // 00000123.
    QTest::newRow("hex ports 255, index 100 line") << hex255 << 512 << 202 << "line|P7b000011:64,00000123101";
    // The last index is 254, hex fe, so even 255 ports do not run into the code ff of the device's
    // own label.
    QTest::newRow("hex ports 255, last port") << hex255 << 512 << 509 << "showLabel|P7b000011:fe|123|255";
    QTest::newRow("hex ports 255, last line") << hex255 << 512 << 510 << "line|P7b000011:fe,00000123255";
    QTest::newRow("hex ports 255, ff label") << hex255 << 512 << 511 << "showLabelHex|P7b000011:ff|123|255";

    // The largest count below 255, where the tower family changes to one label for the device.
    // Without FF steps there are 254 * 2 = 508 steps, and the label of index i is at 2 * i.
    const BatchSettings tower254 = worked([](BatchSettings &s) {
        tower(s);
        s.portCount = 254;
    });
    QTest::newRow("tower 254, index 99") << tower254 << 508 << 198 << "showLabel|P00012399|WKLB00012399|100";
    // From index 100 on the port needs three digits and the code grows by one: 000123 and 100 make
    // 000123100, where index 99 gave 00012399.
    QTest::newRow("tower 254, index 100") << tower254 << 508 << 200 << "showLabel|P000123100|WKLB000123100|101";
    QTest::newRow("tower 254, index 100 line") << tower254 << 508 << 201 << "line|P000123100,WKLB000123100";
    QTest::newRow("tower 254, last port") << tower254 << 508 << 506 << "showLabel|P000123253|WKLB000123253|254";
}

void TestBatchComposer::manyPorts()
{
    QFETCH(BatchSettings, settings);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, step);
    const QStringList steps = render(composeBatch(settings));
    // The size comes first: a mismatch ends the test here, so at() is not reached with an index
    // beyond the end of a shorter list.
    QCOMPARE(steps.size(), count);
    QCOMPARE(steps.at(index), step);
}

void TestBatchComposer::deviceId_data()
{
    QTest::addColumn<int>("idByte");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("id");

    QTest::newRow("form start") << 5 << 13000001 << "415dc605";
    QTest::newRow("next device differs in the leading digits") << 5 << 13000002 << "425dc605";
    QTest::newRow("short number") << 17 << 123 << "7b000011";
    QTest::newRow("all zero keeps eight digits") << 0 << 0 << "00000000";
    // 16777215 fills the three low bytes and the id byte the fourth, so all 32 bits are set.
    QTest::newRow("largest distinct number") << 255 << 16777215 << "ffffffff";
    // Not cut to 24 bits: the top bits merge into the id byte.
    QTest::newRow("1") << 5 << 1 << "01000005";
    // 2^24 + 1 is 01000001 in hex. Its top byte 01 merges bit by bit into the id byte 05 and
    // leaves it at 05, so two devices share one id. This is the collision for which batchRefusal
    // turns down hex batches that reach 16777216.
    QTest::newRow("2^24 + 1 gives the id of 1") << 5 << 16777217 << "01000005";
}

void TestBatchComposer::deviceId()
{
    QFETCH(int, idByte);
    QFETCH(int, n);
    QFETCH(QString, id);
    QCOMPARE(BatchComposer::deviceId(idByte, n), id);
}

// Composing needs only the settings passed in, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestBatchComposer)
#include "tst_batchcomposer.moc"
