#pragma once
// A tab control: a row of tabs over one shared area on which other controls stand at fixed
// positions. Choosing a tab changes nothing on the area by itself; the owner relists it. The
// captions show as they stand ('&' included: no tab has a mnemonic).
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
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTabBar* FTabs;
    bool FRebuilding = false;
};

} // namespace keplo
