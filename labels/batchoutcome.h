#pragma once

#include "generation/batchsettings.h"
#include "generation/issuerecord.h"
#include "pictures/labeljpegdecoder.h"
#include "pictures/labeljpegencoder.h"

#include <QString>

// How a batch ended.
struct BatchOutcome
{
    enum End { Completed, Cancelled, Failed } end = Completed;
    int devicesDone = 0; // devices whose every label and line was made
    int stopDevice = -1; // device number in hand when the batch stopped early
    qint64 picturesWritten = 0;
    bool paintedInWorkers = false;        // the workers painted the borderless pictures
    bool composedFramed = false;          // the framed pictures after the first two were composed
    LabelJpegEncoder::Statistics encoded; // what the export workers' JPEG codec did
    LabelJpegDecoder::Statistics decoded;
    QString message;  // for the operator when the batch did not complete
    QString stopFile; // the picture the batch failed at, when it failed at one
};

// The last device of `settings` whose labels the batch may have written, for the record of issued
// numbers: every device of a completed batch; none (the first device - 1) when it wrote no picture;
// else the device in hand when it stopped, which may have some of its labels written.
qint64 lastDeviceIssued(const BatchSettings &settings, const BatchOutcome &outcome);

// How a batch that ended is recorded: done when it completed and every output that hands out its
// codes (the list) was written, cancelled when it was cancelled, else failed; with the last device
// it issued, which for a batch without pictures whose list was not written is none.
RecordEnd recordEnd(const BatchSettings &settings, const BatchOutcome &outcome, bool codesHandedOut);
