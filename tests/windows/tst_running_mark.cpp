#include <QtTest>

#include "test_program.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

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
    void everyCopyMayWaitOnTheMark();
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

// Every copy holds the mark, whoever runs it: its access list lets everyone
// wait on it. A second user's copy then holds it too, and the mark stays
// while any copy runs. (Its low label, for every integrity level, Wine does
// not keep.)
void TestRunningMark::everyCopyMayWaitOnTheMark() {
    const QString name = MarkName(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    MarkRunning();
    const HANDLE mark =
        OpenMutexW(READ_CONTROL, FALSE, reinterpret_cast<const wchar_t*>(name.utf16()));
    QVERIFY2(mark, qPrintable(QString("OpenMutexW: error %1").arg(GetLastError())));
    PSECURITY_DESCRIPTOR security = nullptr;
    const DWORD error = GetSecurityInfo(mark, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                        nullptr, nullptr, nullptr, &security);
    CloseHandle(mark);
    QCOMPARE(error, DWORD{ERROR_SUCCESS});
    wchar_t* text = nullptr;
    QVERIFY(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        security, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    const QString accessList = QString::fromWCharArray(text);
    LocalFree(text);
    LocalFree(security);
    // Everyone (WD) allowed SYNCHRONIZE (0x100000).
    QVERIFY2(accessList.contains("(A;;0x100000;;;WD)"), qPrintable(accessList));
}

TEST_GUILESS_CLASS(TestRunningMark)
#include "tst_running_mark.moc"
