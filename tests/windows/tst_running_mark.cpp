#include <QtTest>

#include "test_program.h"

#include <windows.h>

#include "running_mark.h"

// The running mark's name: one per folder, however the folder is spelt, so
// that the installer finds the mark of the folder it changes and no other.

namespace {

QString MarkName(const QString& folder) {
    return QString::fromStdWString(RunningMarkName(folder.toStdWString()));
}

QString ShortPath(const QString& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length =
        GetShortPathNameW(reinterpret_cast<const wchar_t*>(path.utf16()), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(buffer, length) : QString();
}

}  // namespace

class TestRunningMark : public QObject {
    Q_OBJECT

  private slots:
    void namesTheApplicationAndAHash();
    void oneNameForEverySpelling_data();
    void oneNameForEverySpelling();
    void shortNamesAreTheLongOnes();
    void otherFoldersOtherNames();
    void marksTheProgramsFolder();
};

void TestRunningMark::namesTheApplicationAndAHash() {
    const QRegularExpression form("^Global\\\\" + QRegularExpression::escape(HEADLOSS_APP_ID) +
                                  "-[0-9a-f]{32}$");
    QVERIFY2(form.match(MarkName("C:\\Program Files\\Pipe Head Loss")).hasMatch(),
             qPrintable(MarkName("C:\\Program Files\\Pipe Head Loss")));
}

void TestRunningMark::oneNameForEverySpelling_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("capitals") << "C:\\WINDOWS\\SYSTEM32";
    QTest::newRow("trailing backslash") << "c:\\windows\\system32\\";
    QTest::newRow("dot") << "C:\\Windows\\.\\System32";
    QTest::newRow("dot dot") << "C:\\Windows\\Fonts\\..\\System32";
    QTest::newRow("slashes") << "C:/Windows/System32";
}

void TestRunningMark::oneNameForEverySpelling() {
    QFETCH(QString, folder);
    QCOMPARE(MarkName(folder), MarkName("C:\\Windows\\System32"));
}

void TestRunningMark::shortNamesAreTheLongOnes() {
    QTemporaryDir dir(QDir::tempPath() + "/Pipe Head Loss, a folder of a long name XXXXXX");
    QVERIFY(dir.isValid());
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString shortFolder = ShortPath(folder);
    QVERIFY2(!shortFolder.isEmpty() && shortFolder != folder, qPrintable(shortFolder));
    QCOMPARE(MarkName(shortFolder), MarkName(folder));
}

void TestRunningMark::otherFoldersOtherNames() {
    const QString folder = "C:\\Program Files\\Pipe Head Loss";
    QVERIFY(!MarkName(folder).isEmpty());
    for (const char* other : {"C:\\Program Files", "C:\\Program Files\\Pipe Head Loss 2",
                              "D:\\Program Files\\Pipe Head Loss"})
        QVERIFY2(MarkName(other) != MarkName(folder), other);
}

// This test marks its own folder as the programs do, for every user and
// session: the mark is there once made.
void TestRunningMark::marksTheProgramsFolder() {
    const QString name = MarkName(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    const auto opened = [&] {
        const HANDLE mark =
            OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<const wchar_t*>(name.utf16()));
        if (mark) CloseHandle(mark);
        return mark != nullptr;
    };
    QVERIFY(!opened());
    MarkRunning();
    QVERIFY(opened());
}

TEST_GUILESS_CLASS(TestRunningMark)
#include "tst_running_mark.moc"
