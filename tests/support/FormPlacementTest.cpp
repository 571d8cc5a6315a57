// A window's placement through the store: restored before the window shows, saved when it
// closes, kept on the primary screen, and never blocking the window when the store fails.
#include "FormPlacement.h"
#include "Placement.h"
#include "Registry.h"
#include "StoreFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

const QRect kDesign(30, 40, 320, 240);

std::unique_ptr<QWidget> MakeForm(const char* Name = "ControlForm")
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QLatin1String(Name));
    w->setGeometry(kDesign);
    return w;
}

std::string Section(const char* Name = "ControlForm")
{
    return RegistryKeyPath("") + "\\" + Name;
}

std::optional<TRegValue> Stored(const char* Value)
{
    return TRegistry().ReadValue(Section(), Value);
}

}  // namespace

class TstFormPlacement : public QObject {
    Q_OBJECT
    std::unique_ptr<StoreFolder> Store;

private slots:
    void init() { Store = std::make_unique<StoreFolder>(); }
    void cleanup() { Store.reset(); }

    void firstRunKeepsTheDesignAndSavesSixValues()
    {
        auto w = MakeForm();
        RestoreFormPlacement(w.get(), false, true);
        QCOMPARE(w->pos(), kDesign.topLeft());
        QCOMPARE(w->size(), kDesign.size());
        QVERIFY(TRegistry().KeyExists(RegistryKeyPath("")));
        QVERIFY(!TRegistry().KeyExists(Section()));

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        SaveFormPlacement(w.get());
        const QRect frame = w->frameGeometry();
        QCOMPARE(Stored("Left"), TRegValue(uint32_t(frame.x())));
        QCOMPARE(Stored("Top"), TRegValue(uint32_t(frame.y())));
        QCOMPARE(Stored("Width"), TRegValue(uint32_t(frame.width())));
        QCOMPARE(Stored("Height"), TRegValue(uint32_t(frame.height())));
        QCOMPARE(Stored("Visible"), TRegValue(std::string("1")));
        QCOMPARE(Stored("WinState"), TRegValue(uint32_t{0}));
        w->hide();
        SaveFormPlacement(w.get());
        QCOMPARE(Stored("Visible"), TRegValue(std::string("0")));
    }

    void storedPositionIsKeptOnThePrimaryScreen_data()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int W = screen.width(), H = screen.height();
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("left -50") << -50 << 10 << QPoint(0, 10);
        QTest::newRow("near the right edge") << W - 70 << 10 << QPoint(W - 200, 10);
        QTest::newRow("at the right margin") << W - 100 << 10 << QPoint(W - 100, 10);
        QTest::newRow("below the screen") << 10 << H + 920 << QPoint(10, H - 200);
        QTest::newRow("above the screen") << 10 << -300 << QPoint(10, 0);
    }
    void storedPositionIsKeptOnThePrimaryScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        TRegistry().WriteValue(Section(), "Left", uint32_t(left));
        TRegistry().WriteValue(Section(), "Top", uint32_t(top));
        auto w = MakeForm();
        RestoreFormPlacement(w.get(), false, true);
        QCOMPARE(w->pos(), expected);
        QCOMPARE(w->size(), kDesign.size());
    }

    void sizeStoredAsTextIsReadAndWrittenBackAsText()
    {
        TRegistry().WriteValue(Section(), "Width", std::string("640"));
        auto w = MakeForm();
        RestoreFormPlacement(w.get(), false, true);
        QCOMPARE(w->frameGeometry().width(), 640);
        SaveFormPlacement(w.get());
        QCOMPARE(Stored("Width"), TRegValue(std::string("640")));
        QCOMPARE(Stored("Height"), TRegValue(uint32_t(w->frameGeometry().height())));

        TRegistry().WriteValue(Section(), "Width", std::string("abc"));
        auto other = MakeForm();
        RestoreFormPlacement(other.get(), false, true);
        QCOMPARE(other->width(), kDesign.width());
    }

    void sizeAndVisibilityOnlyWhenAsked()
    {
        TRegistry reg;
        reg.WriteValue(Section(), "Width", uint32_t{500});
        reg.WriteValue(Section(), "Height", uint32_t{400});
        reg.WriteValue(Section(), "Visible", std::string("1"));
        auto fixed = MakeForm();
        RestoreFormPlacement(fixed.get(), false, false);
        QCOMPARE(fixed->size(), kDesign.size());
        QVERIFY(!fixed->isVisible());

        auto shown = MakeForm();
        RestoreFormPlacement(shown.get(), true, true);
        QVERIFY(shown->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QCOMPARE(shown->frameGeometry().size(), QSize(500, 400));

        // Without a stored value a window restored with its visibility stays hidden.
        auto editor = MakeForm("IniPadForm");
        editor->show();
        RestoreFormPlacement(editor.get(), true, true);
        QVERIFY(!editor->isVisible());
    }

    void windowStateIsRestoredAndSaved_data()
    {
        QTest::addColumn<uint32_t>("stored");
        QTest::addColumn<int>("expected");  // Qt::WindowStates
        QTest::newRow("normal") << 0u << int(Qt::WindowNoState);
        QTest::newRow("minimised") << 1u << int(Qt::WindowMinimized);
        QTest::newRow("maximised") << 2u << int(Qt::WindowMaximized);
        QTest::newRow("out of range") << 7u << int(Qt::WindowNoState);
    }
    void windowStateIsRestoredAndSaved()
    {
        QFETCH(uint32_t, stored);
        QFETCH(int, expected);
        TRegistry().WriteValue(Section(), "WinState", stored);
        auto w = MakeForm();
        RestoreFormPlacement(w.get(), false, true);
        const Qt::WindowStates kinds =
            Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        QCOMPARE(int(w->windowState() & kinds), expected);
        SaveFormPlacement(w.get());
        QCOMPARE(Stored("WinState"), TRegValue(uint32_t(stored <= 2 ? stored : 0)));
    }

    void theOuterSizeSurvivesARunWithAFrame()
    {
        // Save a shown window, then restore a fresh, never shown one (as at the next start):
        // once shown it must have the same outer size, not grow by its frame.
        QSize savedOuter;
        {
            auto first = MakeForm();
            first->show();
            QVERIFY(QTest::qWaitForWindowExposed(first.get()));
            savedOuter = first->frameGeometry().size();
            SaveFormPlacement(first.get());
        }
        auto second = MakeForm();
        second->resize(100, 100);
        RestoreFormPlacement(second.get(), false, true);
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        QTRY_COMPARE(second->frameGeometry().size(), savedOuter);
    }

    void aStoreThatFailsNeverStopsTheWindowButSavingReports()
    {
        QDir().mkpath(QString::fromStdString(Store->UserFile()));  // a folder, not a file
        auto w = MakeForm();
        RestoreFormPlacement(w.get(), false, true);
        QCOMPARE(w->geometry(), kDesign);
        bool raised = false;
        try {
            SaveFormPlacement(w.get());
        } catch (const ERegistryException& e) {
            raised =
                QString::fromUtf8(e.what()).contains(QString::fromStdString(Store->UserFile()));
        }
        QVERIFY(raised);
    }
};

QTEST_MAIN(TstFormPlacement)
#include "FormPlacementTest.moc"
