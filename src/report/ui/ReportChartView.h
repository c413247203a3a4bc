#pragma once

#include "report/ChartState.h"
#include "report/ReportOutput.h"

#include <QChartView>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QGraphicsSimpleTextItem;
class QMenu;
class QPrinter;
class QPieSeries;
class QStackedBarSeries;
class QBarCategoryAxis;
class QValueAxis;

namespace velmora {

// The report chart "Rep": a pie for most reports, twelve month bars for the
// year reports, the title lines above, marks beside the points as the menu
// sets them, and the menu that prints it or saves it as a picture.
class ReportChartView : public QChartView {
    Q_OBJECT
public:
    explicit ReportChartView(QWidget* parent = nullptr);

    // Draws a built report; the legend follows "Показывать легенду".
    void showReport(const ReportChart& chart);
    // Empties the pie (the page does so for some report choices).
    void clearPie();
    const ReportChart& shown() const { return data_; }
    ChartState& state() { return state_; }
    QMenu* menu() const { return menu_; }

    // The menu items, in their order.
    QAction* mnSum() const { return mnSum_; }
    QAction* mnProc() const { return mnProc_; }
    QAction* mnLegend() const { return mnLegend_; }
    QAction* sortAction() const { return sort_; }
    QAction* chooseAction() const { return choose_; }
    QAction* printAction() const { return print_; }
    QAction* saveAction() const { return save_; }

    // The view buttons.
    void tiltDown();
    void tiltUp();
    void turn();
    void resetView();

    // "Печатать диаграмму" without the dialog: the chart at 800 x 600 on a
    // landscape page, scaled to fit. False when the job failed.
    bool printTo(QPrinter& printer);
    // The chart as it is on screen, as a JPEG file. False when it failed.
    bool saveJpeg(const QString& path);

    // What the menu items ask of the page: the report choice, where to put
    // the picture (nothing = cancelled).
    std::function<void()> chooseReport;
    std::function<std::optional<QString>()> picturePath;

    // The captions beside the points as drawn now.
    QStringList markTexts() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void redraw();
    void applyMarks();
    void placeBarMarks();
    void print();
    void savePicture();
    double total() const;

    ReportChart data_;
    ChartState state_;
    QMenu* menu_ = nullptr;
    QAction* mnSum_ = nullptr;
    QAction* mnProc_ = nullptr;
    QAction* mnLegend_ = nullptr;
    QAction* sort_ = nullptr;
    QAction* choose_ = nullptr;
    QAction* print_ = nullptr;
    QAction* save_ = nullptr;
    QPieSeries* pie_ = nullptr;
    QStackedBarSeries* bars_ = nullptr;
    QBarCategoryAxis* months_ = nullptr;
    QValueAxis* values_ = nullptr;
    std::vector<QGraphicsSimpleTextItem*> barMarks_;
};

} // namespace velmora
