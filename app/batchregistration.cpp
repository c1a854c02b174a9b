/*
 * Keeps a window batch's numbers in the registry from before the batch until it ends. reserve()
 * opens the registry and asks for the numbers in a loop, changing the request by the operator's
 * answers until an attempt settles it. A grant leaves the open registry and the record's id in the
 * object; finish() or finishList() uses both once and drops them. With no id, as after going on
 * without the registry, finishing does nothing and reports no error.
 */
#include "app/batchregistration.h"

#include "generation/uitext.h"
#include "registry/batchregistry.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

QString outcomeWords(const BatchRecord &record)
{
    switch (record.outcome) {
    case RecordOutcome::Running:
        return UiText::tr("进行中或中途退出");
    case RecordOutcome::Done:
        return UiText::tr("已完成");
    case RecordOutcome::Cancelled:
        return UiText::tr("已取消");
    case RecordOutcome::Failed:
        return UiText::tr("失败");
    }
    return QString();
}

// At most eight conflicts are listed and the rest counted, which bounds the message box's height:
// 11 conflicts give eight lines and one that says 3 more.
QString conflictLines(const QVector<BatchRecord> &conflicts)
{
    QStringList lines;
    const int shown = qMin(conflicts.size(), 8);
    for (int i = 0; i < shown; ++i) {
        const BatchRecord &r = conflicts.at(i);
        lines << UiText::tr("设备 %1 至 %2（%3，%4，%5，%6）")
                     .arg(r.firstDevice)
                     .arg(r.lastDevice)
                     .arg(r.station, r.osUser, r.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                          outcomeWords(r));
    }
    if (conflicts.size() > shown)
        lines << UiText::tr("另有 %1 个批次").arg(conflicts.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

bool goOnWithoutRecord(QWidget *parent, const QString &why)
{
    return QMessageBox::question(parent, UiText::tr("登记册无法使用"),
                                 UiText::tr("%1\n\n不登记本批次，继续生成吗？").arg(why))
        == QMessageBox::Yes;
}

} // namespace

BatchRegistration::BatchRegistration() = default;
// Defined here, where BatchRegistry is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
BatchRegistration::~BatchRegistration() = default;

BatchRegistration::Decision BatchRegistration::reserve(QWidget *parent, const QString &registrySetting,
                                                       BatchSettings &settings, const QString &outputFolder,
                                                       bool canMoveStart)
{
    m_registry.reset(new BatchRegistry);
    m_id = 0;
    if (!m_registry->open(registrySettingInUse(registrySetting))) {
        // The error text is taken out before the reset destroys the registry it is read from.
        const QString why = m_registry->error();
        m_registry.reset();
        return goOnWithoutRecord(parent, why) ? Decision::Go : Decision::Cancel;
    }
    NewBatch batch = NewBatch::of(settings, outputFolder);
    for (;;) {
        const Reservation reservation = m_registry->reserve(batch);
        if (reservation.status == Reservation::Status::Reserved) {
            m_id = reservation.id;
            // With startAtNextFree the registry may grant a later start than asked, so the batch
            // takes its start from the grant.
            settings.startNumber = int(reservation.firstDevice);
            return Decision::Go;
        }
        if (reservation.noFreeStart) {
            QMessageBox::warning(parent, UiText::tr("编号已发放"),
                                 UiText::tr("从 %1 起已没有 %2 个连续未发放的编号（其他工作站刚刚登记了这些编号）。")
                                     .arg(batch.firstDevice)
                                     .arg(batch.deviceCount));
            return Decision::Cancel;
        }
        if (reservation.status == Reservation::Status::Error) {
            // Dropping the registry makes the later finish do nothing if the operator goes on.
            m_registry.reset();
            return goOnWithoutRecord(parent, reservation.error) ? Decision::Go : Decision::Cancel;
        }

        const NextFree next = canMoveStart ? m_registry->nextFreeStart(batch) : NextFree();
        const bool canMove = next.ok;
        // Reached only on an overlap. The range shown is inclusive: start 100 with 20 devices
        // reads 100 to 119.
        QMessageBox box(QMessageBox::Warning, UiText::tr("编号已发放"),
                        UiText::tr("设备 %1 至 %2 中有编号已登记发放：\n\n%3\n\n可以取消、从下一个未发放的编号开始，或者填写原因后再次生成。")
                            .arg(batch.firstDevice)
                            .arg(batch.firstDevice + batch.deviceCount - 1)
                            .arg(conflictLines(reservation.conflicts)),
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("registry_overlap"));
        QPushButton *cancel = box.addButton(UiText::tr("取消"), QMessageBox::RejectRole);
        QPushButton *moveStart = canMove ? box.addButton(UiText::tr("从 %1 开始").arg(next.start),
                                                         QMessageBox::AcceptRole)
                                         : nullptr;
        QPushButton *reissue = box.addButton(UiText::tr("再次生成"), QMessageBox::DestructiveRole);
        box.setDefaultButton(cancel);
        box.exec();
        // moveStart is null when moving was not offered; the first test keeps a null
        // clickedButton() from matching it.
        if (moveStart && box.clickedButton() == moveStart) {
            // Reserved from that start in one transaction: should another station take it
            // meanwhile, the next free start after it is reserved instead.
            settings.startNumber = int(next.start);
            // Built afresh from the moved start, so a reissue reason from an earlier round is not
            // carried along.
            batch = NewBatch::of(settings, outputFolder);
            batch.startAtNextFree = true;
            continue;
        }
        if (box.clickedButton() != reissue)
            return Decision::Cancel;
        bool ok = false;
        const QString reason = QInputDialog::getText(parent, UiText::tr("再次生成"),
                                                     UiText::tr("这些编号已经发放过。再次生成的原因："),
                                                     QLineEdit::Normal, QString(), &ok)
                                   .trimmed();
        // A reason of spaces alone is trimmed to nothing and cancels just like a dismissed prompt.
        if (!ok || reason.isEmpty())
            return Decision::Cancel;
        // The next round sends the same batch again, now with the reason and the accepted records'
        // ids.
        batch.reissue = true;
        batch.reissueReason = reason;
        // Only over the batches shown: one recorded meanwhile brings the question back.
        batch.reissueOver.clear();
        for (const BatchRecord &r : reservation.conflicts)
            batch.reissueOver.append(r.id);
    }
}

QString BatchRegistration::finishRecord(bool done, bool cancelled, qint64 lastWritten)
{
    if (!m_registry || m_id == 0)
        return QString();
    const RecordOutcome outcome = done ? RecordOutcome::Done : cancelled ? RecordOutcome::Cancelled : RecordOutcome::Failed;
    const bool finished = m_registry->finish(m_id, outcome, lastWritten);
    const QString error = finished ? QString() : m_registry->error();
    // The id and registry go even when finish() failed, so a second call does nothing and does not
    // retry.
    m_registry.reset();
    m_id = 0;
    if (error.isEmpty())
        return QString();
    return UiText::tr("登记册未能记下本批次的结果：%1").arg(error);
}

QString BatchRegistration::finish(const BatchSettings &settings, const BatchOutcome &outcome)
{
    return finishRecord(outcome.end == BatchOutcome::Completed, outcome.end == BatchOutcome::Cancelled,
                        lastDeviceIssued(settings, outcome));
}

QString BatchRegistration::finishList(const BatchSettings &settings, bool saved)
{
    const qint64 first = settings.startNumber;
    // Start 100 with 20 devices gives 119 when saved and 99, one before the first, when not. An
    // unsaved list is recorded as cancelled, never as failed. The 64-bit start keeps the sum from
    // overflowing an int.
    return finishRecord(saved, !saved, saved ? first + settings.deviceCount - 1 : first - 1);
}
