#include "registry/registryissuerecord.h"

RegistryIssueRecord::RegistryIssueRecord(const QString &setting)
    : m_setting(setting)
{
}

NewBatch RegistryIssueRecord::newBatchOf(const IssueRequest &request)
{
    NewBatch batch = NewBatch::of(request.settings, request.outputFolder);
    batch.station = stationNameInUse(request.station);
    batch.reissue = !request.reissueReason.isEmpty();
    batch.reissueReason = request.reissueReason;
    return batch;
}

bool RegistryIssueRecord::open()
{
    if (m_registry.open(registrySettingInUse(m_setting)))
        return true;
    m_error = m_registry.error();
    return false;
}

IssueRecord::Reserved RegistryIssueRecord::reserve(const IssueRequest &request)
{
    const Reservation reservation = m_registry.reserve(newBatchOf(request));
    m_conflicts = reservation.conflicts;
    switch (reservation.status) {
    case Reservation::Status::Reserved:
        m_id = reservation.id;
        return Reserved::Yes;
    case Reservation::Status::Conflict:
        return Reserved::Issued;
    case Reservation::Status::Error:
        break;
    }
    m_error = reservation.error;
    return Reserved::Failed;
}

bool RegistryIssueRecord::nextFreeStart(const BatchSettings &settings, qint64 from, qint64 &start)
{
    const NewBatch batch = NewBatch::of(settings, QString());
    const NextFree next = m_registry.nextFreeStart(batch.family, from, batch.deviceCount);
    if (!next.ok) {
        m_error = next.error;
        return false;
    }
    start = next.start;
    return true;
}

bool RegistryIssueRecord::finish(const RecordEnd &end)
{
    const bool finished = m_registry.finish(m_id, end.outcome, end.lastDevice);
    if (!finished)
        m_error = m_registry.error();
    m_registry.close();
    m_id = 0;
    return finished;
}
