#include "MainFixture.h"
#include "support/TestMain.h"
#include "tools/Form3.h"
#include "tools/Form5.h"
#include "tools/Form6.h"
#include "tools/Form7.h"
#include "tools/Form8.h"
#include "tools/Form9.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <functional>

using testing::MainFixture;
using testing::scriptedHost;

namespace {

using Factory = std::function<platform::DialogForm*(const tools::MainWindow&)>;

template <typename Form> Factory factory()
{
    return [](const tools::MainWindow& main) { return new Form(main); };
}

// The caption as drawn: without the ampersand that marks the access key.
QString drawnCaption(QString caption)
{
    return caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The room a control's caption takes when drawn, from its corner: the caption's width and
// height, plus the button's margins or the indicator of a check box or option button. An empty
// size for controls without a caption.
QSize drawnSize(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    const QStyle* style = control->style();
    const auto metric = [&](QStyle::PixelMetric which) {
        return style->pixelMetric(which, nullptr, control);
    };
    const auto textSize = [&](const QString& caption) {
        return QSize(metrics.horizontalAdvance(drawnCaption(caption)), metrics.height());
    };
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return textSize(label->text());
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return textSize(button->text()) + QSize(2 * metric(QStyle::PM_ButtonMargin), 2);
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
        const QSize text = textSize(check->text());
        return {metric(QStyle::PM_IndicatorWidth) + metric(QStyle::PM_CheckBoxLabelSpacing) +
                    text.width(),
                std::max(metric(QStyle::PM_IndicatorHeight), text.height())};
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
        const QSize text = textSize(option->text());
        return {metric(QStyle::PM_ExclusiveIndicatorWidth) +
                    metric(QStyle::PM_RadioButtonLabelSpacing) + text.width(),
                std::max(metric(QStyle::PM_ExclusiveIndicatorHeight), text.height())};
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return textSize(frame->title());
    return {};
}

// What a control shows: its caption for a label, which is transparent around it; its whole
// rectangle for any other control.
QRect drawnRect(const QWidget* control)
{
    if (qobject_cast<const QLabel*>(control))
        return {control->pos(), drawnSize(control)};
    return control->geometry();
}

// Why a control's caption does not fit its rectangle; empty when it fits.
QString clipping(const QWidget* control)
{
    const QSize needed = drawnSize(control);
    const QSize size = control->size();
    if (needed.width() <= size.width() && needed.height() <= size.height())
        return {};
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(size.width())
        .arg(size.height());
}

// Checks the controls of one parent and, in turn, those of its frames.
void checkControls(QWidget* parent, QStringList& faults)
{
    QList<QWidget*> controls;
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && control->isVisibleTo(parent))
            controls << control;
    }
    const auto name = [](const QWidget* control) {
        if (const auto* label = qobject_cast<const QLabel*>(control))
            return label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            return button->text();
        return QString::fromLatin1(control->metaObject()->className());
    };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        const QString fault = clipping(control);
        if (!fault.isEmpty())
            faults << name(control) + u' ' + fault;
        if (!parent->rect().contains(drawnRect(control)))
            faults << name(control) + QStringLiteral(" leaves its parent");
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (drawnRect(control).intersects(drawnRect(controls[j])))
                faults << name(control) + QStringLiteral(" overlaps ") + name(controls[j]);
        }
        if (qobject_cast<QGroupBox*>(control))
            checkControls(control, faults);
    }
}

} // namespace

class TestDialogLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void everyCaptionFitsAndNothingOverlaps_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("caption");
        QTest::newRow("find") << factory<tools::Form3>() << "查找";
        QTest::newRow("date and time") << factory<tools::Form5>() << "日期和时间";
        QTest::newRow("numbers") << factory<tools::Form6>() << "数字";
        QTest::newRow("symbols") << factory<tools::Form7>() << "插入符号";
        QTest::newRow("word count") << factory<tools::Form8>() << "字数统计";
        QTest::newRow("case conversion") << factory<tools::Form9>() << "大小写转换";
    }

    void everyCaptionFitsAndNothingOverlaps()
    {
        QFETCH(Factory, make);
        MainFixture fixture(QStringLiteral("样例 text"), 0, 2);
        QPointer<platform::DialogForm> form = make(fixture.main);
        form->showModeless();
        QTEST(form->windowTitle(), "caption");
        // The labels' face: the Song face at 9 points.
        QCOMPARE(form->font().pointSizeF(), 9.0);
        QCOMPARE(QFontInfo(form->font()).family(),
                 platform::substituteFamily(QStringLiteral("宋体")));
        QStringList faults;
        checkControls(form, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        form->unload();
    }

    // Each dialog but the find dialog follows the main window's "always on top"; the find dialog
    // is on top whatever it says.
    void theDialogsFollowTheMainWindowOnTop_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<bool>("always");
        QTest::newRow("find") << factory<tools::Form3>() << true;
        QTest::newRow("date and time") << factory<tools::Form5>() << false;
        QTest::newRow("numbers") << factory<tools::Form6>() << false;
        QTest::newRow("symbols") << factory<tools::Form7>() << false;
        QTest::newRow("word count") << factory<tools::Form8>() << false;
        QTest::newRow("case conversion") << factory<tools::Form9>() << false;
    }

    void theDialogsFollowTheMainWindowOnTop()
    {
        QFETCH(Factory, make);
        QFETCH(bool, always);
        for (const bool mainOnTop : {false, true}) {
            MainFixture fixture;
            fixture.onTop = mainOnTop;
            QPointer<platform::DialogForm> form = make(fixture.main);
            QCOMPARE(bool(form->windowFlags() & Qt::WindowStaysOnTopHint), always || mainOnTop);
            form->unload();
        }
    }
};

QUILLPAD_TEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
