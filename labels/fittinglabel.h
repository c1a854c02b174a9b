#pragma once

#include <QFont>
#include <QLabel>

// A text label of the label canvases. With fitting on (the form's 编号大小自适应), a text that
// does not read in full in the label at its font is painted in a smaller one until its ink lies
// inside the label (see pictures/textfit.h); a text that fits is painted exactly as QLabel does.
// Its font stays the chosen one either way.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void setFitting(bool on);
    bool isFitting() const { return m_fitting; }

    // Whether `text` reads in full at the label's font.
    bool fitsAtFont(const QString &text) const;
    // The font `text` is painted in; *fits is false when even the smallest size is too big.
    QFont paintFont(const QString &text, bool *fits = nullptr) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_fitting = false;
};
