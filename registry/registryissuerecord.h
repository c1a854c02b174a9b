#pragma once

#include "registry/batchregistry.h"

#include "generation/issuerecord.h"

#include <QString>
#include <QVector>

// The record of issued numbers for one batch, in the registry named by a connection setting
// (registrySettingInUse()): what the batch session reserves and finishes, and what a front end
// shows when the numbers were issued before.
class RegistryIssueRecord : public IssueRecord
{
public:
    // `setting` empty: ZENTAVO_REGISTRY, the settings file's key, or the default SQLite file.
    explicit RegistryIssueRecord(const QString &setting);

    bool open() override;
    Reserved reserve(const IssueRequest &request) override;
    bool nextFreeStart(const IssueRequest &request, qint64 &start) override;
    bool finish(const RecordEnd &end) override;
    QString error() const override { return m_error; }

    // The recorded batches that the last refused reservation overlapped.
    const QVector<BatchRecord> &conflicts() const { return m_conflicts; }
    // The request as the registry records it.
    static NewBatch newBatchOf(const IssueRequest &request);

private:
    const QString m_setting;
    BatchRegistry m_registry;
    qint64 m_id = 0;
    QVector<BatchRecord> m_conflicts;
    QString m_error;
};
