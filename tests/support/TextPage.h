#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <QString>
#include <limits>
#include <vector>

// A page that keeps the texts drawn on it, at the resolution given (a printer's, a picture's):
// what a printed chart or a chart's picture says can be read back whole, not guessed from pixels.
class TextPaintEngine : public QPaintEngine {
public:
    TextPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawPath(const QPainterPath& /*path*/) override {}
    void drawPolygon(const QPointF* /*points*/, int /*count*/, PolygonDrawMode /*mode*/) override {}
    void drawRects(const QRectF* /*rects*/, int /*count*/) override {}
    void drawLines(const QLineF* /*lines*/, int /*count*/) override {}
    void drawEllipse(const QRectF& /*rect*/) override {}
    void drawTextItem(const QPointF& /*p*/, const QTextItem& item) override { texts.push_back(item.text()); }
    Type type() const override { return QPaintEngine::User; }

    std::vector<QString> texts;
};

class TextPage : public QPaintDevice {
public:
    TextPage(QSize dots, int dpi) : m_dots(dots), m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<QString>& Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_dots.width();
        case PdmHeight: return m_dots.height();
        case PdmWidthMM: return static_cast<int>(m_dots.width() * 25.4 / m_dpi);
        case PdmHeightMM: return static_cast<int>(m_dots.height() * 25.4 / m_dpi);
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_dots;
    int m_dpi;
    mutable TextPaintEngine m_engine;
};
