#pragma once

#include "generation/issuerecord.h"

#include <QString>

class QWidget;
class RegistryIssueRecord;

// The window's answers to the record's questions, asked of the operator in dialogs: where the
// numbers are recorded already, cancel, start at the next free number, or write them again with a
// reason; where the record cannot be reached, whether to go on without it.
class RecordDialogs : public IssueQuestions
{
public:
    // `record` tells which recorded batches a refused reservation overlapped.
    RecordDialogs(QWidget *parent, const RegistryIssueRecord &record);

    bool goOnWithoutRecord(const QString &why) override;
    IssuedAnswer issuedAlready(const IssueRequest &request, qint64 freeStart) override;

private:
    QWidget *m_parent;
    const RegistryIssueRecord &m_record;
};

// Why the record could not be finished, for the operator; empty when it was.
QString recordNotFinishedMessage(const QString &error);
