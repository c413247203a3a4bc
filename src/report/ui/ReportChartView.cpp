/*
 * Draws a ReportChart either as a pie or as a stacked bar series, with value and percent marks, a
 * legend and a context menu for sorting, choosing the report, printing and saving a JPEG.
 * showReport copies the data and calls redraw. redraw refills the series from data_ and then calls
 * applyMarks. Pie marks are slice labels; bar marks are free text items that placeBarMarks
 * rebuilds whenever the plot area or the widget size changes. The view options live in state_, and
 * the menu's check marks are read back from it after each toggle.
 */
#include "report/ui/ReportChartView.h"

#include "book/ui/StoredColor.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QContextMenuEvent>
#include <QGraphicsSimpleTextItem>
#include <QImageWriter>
#include <QLegendMarker>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <map>

namespace velmora {

namespace {

QFont pixelFont(const QString& family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

// Both series and both axes are created once and only cleared and refilled by redraw. The bar
// series and the month axis stay hidden until a bar report arrives, and the value axis is never
// shown because it only scales the bars.
ReportChartView::ReportChartView(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("Rep"));
    setAccessibleName(QStringLiteral("Графика"));
    setRenderHint(QPainter::Antialiasing);
    QChart* c = chart();
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->setTitleFont(pixelFont(QStringLiteral("Times New Roman"), 19));
    c->legend()->hide();
    c->legend()->setAlignment(Qt::AlignRight);

    pie_ = new QPieSeries(c);
    pie_->setPieSize(0.6);
    bars_ = new QStackedBarSeries(c);
    c->addSeries(pie_);
    c->addSeries(bars_);
    months_ = new QBarCategoryAxis(c);
    // Slanted month names stay whole at any width of the page.
    months_->setLabelsAngle(-45);
    months_->setGridLineVisible(false);
    months_->setTruncateLabels(false);
    values_ = new QValueAxis(c);
    values_->setLabelsVisible(false);
    values_->setGridLineVisible(false);
    values_->setVisible(false);
    c->addAxis(months_, Qt::AlignBottom);
    c->addAxis(values_, Qt::AlignLeft);
    bars_->attachAxis(months_);
    bars_->attachAxis(values_);
    bars_->setVisible(false);
    months_->setVisible(false);
    // The bar marks are placed in chart coordinates, so they must move whenever the plot area
    // changes.
    connect(c, &QChart::plotAreaChanged, this, [this] { placeBarMarks(); });
    buildMenu();
}

void ReportChartView::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("pmRep"));
    auto item = [this](const QString& text, const char* name, bool checkable) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    mnSum_ = item(QStringLiteral("Показывать сумму"), "mnSum", true);
    mnProc_ = item(QStringLiteral("Показывать проценты"), "mnProc", true);
    menu_->addSeparator();
    mnLegend_ = item(QStringLiteral("Показывать легенду"), "mnLegend", true);
    menu_->addSeparator();
    sort_ = item(QStringLiteral("Сортировать по возрастанию"), "mnSort", false);
    menu_->addSeparator();
    choose_ = item(QStringLiteral("Выбрать тип отчета"), "mnChoose", false);
    menu_->addSeparator();
    print_ = item(QStringLiteral("Печатать диаграмму"), "mnPrint", false);
    menu_->addSeparator();
    save_ = item(QStringLiteral("Сохранить в виде рисунка"), "mnSavePicture", false);

    auto syncChecks = [this] {
        mnSum_->setChecked(state_.mnSum);
        mnProc_->setChecked(state_.mnProc);
        mnLegend_->setChecked(state_.mnLegend);
    };
    syncChecks();
    // After each toggle, syncChecks re-reads state_, so the check marks show the stored state
    // rather than Qt's own toggling.
    connect(mnSum_, &QAction::triggered, this, [this, syncChecks] {
        state_.toggleSum();
        syncChecks();
        applyMarks();
    });
    connect(mnProc_, &QAction::triggered, this, [this, syncChecks] {
        state_.toggleProc();
        syncChecks();
        applyMarks();
    });
    connect(mnLegend_, &QAction::triggered, this, [this, syncChecks] {
        state_.toggleLegend();
        syncChecks();
        chart()->legend()->setVisible(state_.mnLegend);
    });
    connect(sort_, &QAction::triggered, this, [this] {
        // A pie is sorted at once through state_. For bars only sortDescending is set, and
        // showReport applies it to later pie reports alone.
        if (data_.series == ReportChart::Series::Pie)
            state_.sortNow(data_.points);
        else
            state_.sortDescending = true;
        redraw();
    });
    connect(choose_, &QAction::triggered, this, [this] {
        if (chooseReport)
            chooseReport();
    });
    connect(print_, &QAction::triggered, this, [this] { print(); });
    connect(save_, &QAction::triggered, this, [this] { savePicture(); });
}

void ReportChartView::showReport(const ReportChart& report) {
    data_ = report;
    if (data_.series == ReportChart::Series::Pie && state_.sortDescending) {
        // The sort is descending and stable, so equal values keep their original order.
        std::stable_sort(
            data_.points.begin(), data_.points.end(),
            [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
    }
    redraw();
}

void ReportChartView::clearPie() {
    // Only pie data is dropped; bar data stays in data_.
    if (data_.series == ReportChart::Series::Pie)
        data_.points.clear();
    pie_->clear();
}

double ReportChartView::total() const {
    double sum = 0;
    for (const ChartPoint& p : data_.points)
        sum += p.value;
    return sum;
}

void ReportChartView::redraw() {
    QChart* c = chart();
    QStringList title;
    for (const QString& line : data_.title)
        title << line.toHtmlEscaped();
    c->setTitle(title.join(QStringLiteral("<br>")));
    pie_->clear();
    bars_->clear();
    const bool pie = data_.series == ReportChart::Series::Pie;
    pie_->setVisible(pie);
    bars_->setVisible(!pie);
    months_->setVisible(!pie);
    values_->setVisible(false);
    if (pie) {
        for (const ChartPoint& p : data_.points) {
            QPieSlice* slice = pie_->append(p.label, p.value);
            if (p.color)
                slice->setColor(colorFromStored(int(*p.color)));
            slice->setLabelVisible(true);
            slice->setLabelArmLengthFactor(0.12);
        }
        pie_->setPieStartAngle(state_.rotation);
        pie_->setPieEndAngle(state_.rotation + 360);
        // The tilt moves the pie up or down a little: the drawing is flat.
        pie_->setVerticalPosition(0.5 + (state_.elevation - ChartState::DefaultElevation) / 300.0);
    } else {
        QStringList labels;
        double low = 0, high = 0;
        // There is one bar set per distinct colour, and each set holds zero everywhere except at
        // its own points. For points coloured red, green, red this gives red {v0,0,v2} and green
        // {0,v1,0}, so each category shows one coloured bar.
        std::map<int64_t, QBarSet*> sets; // by colour, -1 for the palette's
        for (const ChartPoint& p : data_.points) {
            labels << p.label;
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
        for (size_t i = 0; i < data_.points.size(); ++i) {
            const ChartPoint& p = data_.points[i];
            const int64_t key = p.color ? int64_t(*p.color) : -1;
            QBarSet*& set = sets[key];
            if (!set) {
                set = new QBarSet(QString());
                for (size_t j = 0; j < data_.points.size(); ++j)
                    set->append(0);
                if (p.color)
                    set->setColor(colorFromStored(int(*p.color)));
                bars_->append(set);
            }
            set->replace(qsizetype(i), p.value);
        }
        months_->clear();
        months_->append(labels);
        // low and high start at 0, so the range always includes zero, with 15% head room above the
        // highest bar (200 gives 230); when every value is 0 the range is 0..1.
        values_->setRange(low, high > low ? high * 1.15 : low + 1);
        // The bar sets have empty names, so their legend markers are hidden.
        for (QLegendMarker* m : c->legend()->markers(bars_))
            m->setVisible(false);
    }
    c->legend()->setVisible(state_.mnLegend);
    applyMarks();
}

void ReportChartView::applyMarks() {
    const double sum = total();
    const QList<QPieSlice*> slices = pie_->slices();
    // Labels are set only for indexes present both as slices and as points.
    for (qsizetype i = 0; i < slices.size() && i < qsizetype(data_.points.size()); ++i)
        slices[i]->setLabel(
            state_.markText(data_.points[size_t(i)], sum, ReportChart::Series::Pie));
    placeBarMarks();
}

void ReportChartView::placeBarMarks() {
    // Old marks are deleted on every call; a pie report gets none.
    for (QGraphicsSimpleTextItem* item : barMarks_)
        delete item;
    barMarks_.clear();
    if (data_.series != ReportChart::Series::Bar)
        return;
    const double sum = total();
    const QFont font = pixelFont(QStringLiteral("Times New Roman"), 15);
    for (size_t i = 0; i < data_.points.size(); ++i) {
        const ChartPoint& p = data_.points[i];
        auto* item =
            new QGraphicsSimpleTextItem(state_.markText(p, sum, ReportChart::Series::Bar), chart());
        item->setFont(font);
        // Each mark is centred 2 pixels above its bar top; a negative value is marked at the zero
        // line through max(value, 0).
        const QPointF top =
            chart()->mapToPosition(QPointF(double(i), std::max(p.value, 0.0)), bars_);
        const QRectF r = item->boundingRect();
        item->setPos(top.x() - r.width() / 2, top.y() - r.height() - 2);
        item->setZValue(10);
        barMarks_.push_back(item);
    }
}

// Returns the mark texts as they are shown: slice labels for a pie, text items for bars.
QStringList ReportChartView::markTexts() const {
    QStringList texts;
    if (data_.series == ReportChart::Series::Pie) {
        for (QPieSlice* s : pie_->slices())
            texts << s->label();
    } else {
        for (QGraphicsSimpleTextItem* item : barMarks_)
            texts << item->text();
    }
    return texts;
}

void ReportChartView::tiltDown() {
    state_.tiltDown();
    redraw();
}

void ReportChartView::tiltUp() {
    state_.tiltUp();
    redraw();
}

void ReportChartView::turn() {
    state_.turn();
    redraw();
}

void ReportChartView::resetView() {
    state_.reset();
    redraw();
}

void ReportChartView::mousePressEvent(QMouseEvent* event) {
    // A left click resets tilt and rotation before the normal chart handling runs.
    if (event->button() == Qt::LeftButton)
        resetView();
    QChartView::mousePressEvent(event);
}

void ReportChartView::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
}

void ReportChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeBarMarks();
}

bool ReportChartView::printTo(QPrinter& printer) {
    const QSize onScreen = size();
    bool printed = false;
    try {
        // Rendering from a fixed 800×600 widget gives the same layout whatever the window size; a
        // portrait page is switched to landscape first.
        resize(800, 600);
        if (printer.pageRect(QPrinter::DevicePixel).width() <
            printer.pageRect(QPrinter::DevicePixel).height())
            printer.setPageOrientation(QPageLayout::Landscape);
        printer.setDocName(QStringLiteral("Вельмора. Печать отчета."));
        QPainter painter;
        if (painter.begin(&printer)) {
            const QRectF page = printer.pageRect(QPrinter::DevicePixel);
            // The target is inset by one pixel on the top and left.
            const QRectF target(1, 1, page.width() - 1, page.height() - 1);
            render(&painter, target, QRect(0, 0, 800, 600), Qt::KeepAspectRatio);
            printed = painter.end();
        }
    } catch (...) {
        printed = false;
    }
    // The chart fills its page again.
    resize(onScreen);
    updateGeometry();
    return printed;
}

void ReportChartView::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

bool ReportChartView::saveJpeg(const QString& path) {
    // Straight from the screen picture to JPEG: no bitmap file in between.
    const QImage picture = grab().toImage();
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file.
    QSaveFile file(path);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ReportChartView::savePicture() {
    // Nothing is saved when there is no callback or it returns no path.
    const auto path = picturePath ? picturePath() : std::nullopt;
    if (path)
        saveJpeg(*path);
}

} // namespace velmora
