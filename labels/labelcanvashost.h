#pragma once

#include "labels/labelcanvases.h"

#include <QWidget>

// The label canvases for a front end without the window: they sit in the same font as in the
// window's label box (the window's 12 points, normal weight), so that their pictures come out
// as the window's do. Never shown on a screen.
class LabelCanvasHost : public QWidget
{
public:
    LabelCanvasHost();

    const LabelCanvases &canvases() const { return m_canvases; }

private:
    LabelCanvases m_canvases;
};
