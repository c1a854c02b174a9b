#pragma once

#include <QLabel>
#include <QString>

// The line beside 保存 that says what the last operation put where: a batch's pictures, a saved
// list, a written PDF, a print job. It is set in the form's font and wraps; the file or folder it
// names is a link that opens the folder in the desktop's file manager. Where the whole path would
// not fit the line's room, the middle of the path gives way to "…"; the tip always holds the whole
// statement with the whole path.
class SummaryLine : public QLabel
{
    Q_OBJECT

public:
    // Takes the room from (x, y) to its parent's right and bottom edges, less a margin, and follows
    // the parent's resizes.
    SummaryLine(QWidget *parent, int x, int y);

    // Says `before` + the path + `after`; the link opens `folder` (the path itself when empty).
    // `hint`, when given, follows the statement in the tip.
    void say(const QString &before, const QString &path, const QString &after, const QString &folder = QString(),
             const QString &hint = QString());
    // A statement without a path.
    void sayPlain(const QString &text, const QString &hint = QString());
    void clearLine();

    // The whole statement as the operator reads it, with the whole path.
    QString statement() const { return m_statement; }
    // The folder the link opens; empty without a link.
    QString linkedFolder() const { return m_folder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void fit();
    QString html(const QString &shownPath) const;

    const int m_x, m_y;
    QString m_before, m_path, m_after, m_folder, m_statement;
};
