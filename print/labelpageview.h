#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <deque>

class LabelDocument;

// The pages of a label document one below the other, drawn as they come into view: a page is drawn
// (LabelDocument::paintPage) into an image at the view's scale just after it first shows, and only
// the last few drawn are kept, so that neither the time to open the view nor its memory grows with
// the number of pages. The vertical scroll bar counts in steps of a page's part, whatever the
// number of pages.
class LabelPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Fit { Width, Page, Free };

    LabelPageView(LabelDocument &document, int keptPages, QWidget *parent = nullptr);

    qint64 pageCount() const;
    // The page at the top of the view, from 0.
    qint64 currentPage() const;
    void setCurrentPage(qint64 page);

    void setFit(Fit fit);
    // Zooms by `factor` from the scale shown now, within bounds.
    void zoomBy(qreal factor);

    int keptPages() const { return int(m_drawn.size()); }
    void drawPagesInView();
    QImage drawnPage(qint64 page) const;

signals:
    void currentPageChanged(qint64 page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Drawn
    {
        qint64 page;
        QImage image;
    };

    qreal pixelsPerMm() const;
    QSize pageSize() const;
    qint64 stride() const; // a page and the gap below it, in pixels
    qint64 scrolledPixels() const;
    qint64 firstPageInView() const;
    qint64 lastPageInView() const;
    QRect pageRect(qint64 page) const;
    const Drawn *find(qint64 page) const;
    void updateScrollBars();
    void keepPage(qint64 page);

    LabelDocument &m_document;
    const int m_keptPages;
    Fit m_fit = Fit::Page;     // a whole page in view, as Qt's preview opens
    qreal m_zoom = 4;          // pixels per millimetre when Free
    int m_stepsPerPage = 20;   // vertical scroll steps of one page
    std::deque<Drawn> m_drawn; // newest last
    QTimer m_drawSoon;
    qint64 m_shownPage = -1;
};
