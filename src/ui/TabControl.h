#pragma once
// A tab control: a row of tabs over one shared area on which other controls stand at fixed
// positions. Choosing a tab changes nothing on the area by itself; the owner relists it. The
// captions show as they stand ('&' included: no tab has a mnemonic).
//
// The keyboard reaches every tab: Ctrl+Tab selects the next one and Ctrl+Shift+Tab the one
// before, wrapping at both ends, while the focus is on a control that stands on the area (a
// key a control does not take goes on to its parent, the tab control).
#include <QWidget>

class QTabBar;

namespace keplo {

class TTabControl : public QWidget {
    Q_OBJECT
public:
    explicit TTabControl(QWidget* Parent = nullptr);

    void Clear();
    void AddTab(const QString& Caption);
    int Count() const;
    // The caption as it was given.
    QString TabCaption(int Index) const;
    // -1 when there is no tab.
    int TabIndex() const;
    // An index that names no tab changes nothing.
    void SetTabIndex(int Index);
    // Selects the next tab (the one before when Forward is false): the first after the last,
    // the last before the first. Change follows as for a click; with one tab or none nothing
    // changes.
    void SelectNextTab(bool Forward);
    QTabBar* Tabs() const { return FTabs; }
    // Where the shared area begins, below the tabs.
    int AreaTop() const;

signals:
    // The user (or SetTabIndex) selected another tab.
    void Change();
    // A mouse button was released over the tabs or the bare area (not over a control on it).
    void MouseUp(Qt::MouseButton Button);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTabBar* FTabs;
    bool FRebuilding = false;
};

} // namespace keplo
