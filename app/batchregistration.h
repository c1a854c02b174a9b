#pragma once

#include "generation/batchsettings.h"
#include "labels/labelbatch.h"

#include <QString>

#include <memory>

class BatchRegistry;
class QWidget;

// A window batch's entry in the record of issued numbers: reserved before the batch writes its
// first file (or, for a list made without pictures, before the list is saved) and finished when it
// ends. Where the numbers are recorded already, the operator is asked once: cancel, start at the
// next free number, or write them again with a reason. Where the record cannot be reached, the
// operator is asked whether to go on without it.
class BatchRegistration
{
public:
    enum class Decision { Go, Cancel };

    BatchRegistration();
    ~BatchRegistration();

    // Reserves the devices of `settings`. May move settings.startNumber to the next free number
    // when the operator asks for that; `canMoveStart` false leaves that choice out (a list that is
    // already made).
    Decision reserve(QWidget *parent, const QString &registrySetting, BatchSettings &settings,
                     const QString &outputFolder, bool canMoveStart);

    // Records how the batch ended; an empty string, or why the record could not be finished.
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome);
    // The same for a list that was saved (done) or not (nothing written).
    QString finishList(const BatchSettings &settings, bool saved);

private:
    QString finishRecord(bool done, bool cancelled, qint64 lastWritten);

    std::unique_ptr<BatchRegistry> m_registry;
    qint64 m_id = 0;
};
