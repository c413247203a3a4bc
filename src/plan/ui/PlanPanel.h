#pragma once

#include "plan/Plans.h"

#include <QFrame>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;

namespace velmora {

class TableGrid;
class Ui;

// One plan on the plans page: its title line, the grid with its column of
// command buttons and context menu, the navigator and the three totals.
class PlanPanel : public QFrame {
    Q_OBJECT
public:
    PlanPanel(Plans& plans, PlanKind kind, Ui& ui, QWidget* parent = nullptr);

    TableGrid* grid() const { return grid_; }
    QMenu* menu() const { return menu_; }
    QPushButton* button(const QString& objectName) const;
    // The title and the totals as the plans hold them.
    void showState();
    // Runs a command; a store error is told, an aborted step ends quietly.
    void run(const std::function<void()>& command);

    static QColor greenText() { return QColor(0, 128, 0); }
    static QColor redText() { return QColor(255, 0, 0); }

private:
    QPushButton* sideButton(const QString& text, const QString& hint, const QString& name);
    QLabel* total(const QString& caption, const QString& hint, const QString& name);
    void buildMenu();

    Plans& plans_;
    PlanKind kind_;
    Ui& ui_;
    QLabel* title_ = nullptr;
    QLabel* plan_ = nullptr;
    QLabel* fact_ = nullptr;
    QLabel* diff_ = nullptr;
    TableGrid* grid_ = nullptr;
    QMenu* menu_ = nullptr;
    QWidget* totals_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

} // namespace velmora
