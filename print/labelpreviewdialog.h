#pragma once

#include <QDialog>

class LabelDocument;
class LabelPageView;
class QAction;
class QLabel;
class QSpinBox;

// The print preview of a batch's labels. Qt's QPrintPreviewDialog draws every page into a picture
// before it shows the first and keeps them all (some 6.7 MB per label, drawn from the label
// canvases through a pixmap: 2,200 labels did not fit in 6 GB). This one draws a page only when it
// comes into view, into an image at the view's scale, and keeps the last few it drew: its memory
// stays the same whatever the size of the batch.
//
// Its tool bar: previous and next page, the page number, zoom out and in, fit width, fit page,
// print (printRequested(): what it prints is the caller's) and close; the texts are Qt's own
// (those of its print preview), in the language Qt's texts are shown in.
class LabelPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // Most pages kept drawn at a time.
    static constexpr int kKeptPages = 12;

    // `document` must have no refusal and live as long as the dialog.
    explicit LabelPreviewDialog(LabelDocument &document, QWidget *parent = nullptr);
    ~LabelPreviewDialog() override;

    qint64 pageCount() const;
    // The page at the top of the view, from 0.
    qint64 currentPage() const;
    void setCurrentPage(qint64 page);
    // The pages drawn and kept now: at most kKeptPages.
    int keptPages() const;
    // Draws what is in view now, instead of just after it came into view (tests and benchmarks).
    void drawPagesInView();
    // The page in view as it was drawn, or a null image when it is not drawn.
    QImage drawnPage(qint64 page) const;

    QAction *printAction() const { return m_print; }

signals:
    // The operator pressed Print.
    void printRequested();

private:
    void pageShown(qint64 page);

    LabelPageView *m_view;
    QSpinBox *m_pageNumber;
    QLabel *m_pageTotal;
    QAction *m_print;
};
