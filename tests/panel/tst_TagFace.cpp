// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/TagFace.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using Look = TagFace::Look;

Q_DECLARE_METATYPE(TagFace::Look)

using namespace Qt::StringLiterals;

namespace {

Look live()
{
    return {u"circle.fill"_s, u"doc.on.doc"_s, u"MCP Live"_s, true, false, false, {}, 1.0, true, {}, u"MCP Live"_s};
}

Look checking()
{
    return {u"circle.dotted"_s, {}, {}, false, false, true, {}, 0.55, false,
            u"Checking whether this registered MCP is live"_s, {}};
}

Look copied()
{
    Look look = live();
    look.icon = u"checkmark.circle"_s;
    look.hoverIcon.clear();
    look.label = look.accessibleName = u"Copied!"_s;
    return look;
}

Look schedule(const QString &label)
{
    return {u"calendar"_s, {}, label, false, false, false, {u"Schedule"_s, u"Tomorrow 9:00"_s}, 1.0, true, {},
            u"Schedule publishing"_s};
}

} // namespace

// A pill's face tells the view exactly the fields whose value changed, each by its own signal,
// and every field reads its new value by the time the first is told.
class tst_TagFace : public QObject
{
    Q_OBJECT

private slots:
    void toldOnlyOfWhatChanged_data()
    {
        QTest::addColumn<Look>("from");
        QTest::addColumn<Look>("to");
        QTest::addColumn<QStringList>("told");
        const QStringList flip{u"icon"_s,    u"hoverIcon"_s, u"label"_s, u"prominentBrand"_s, u"dots"_s,
                               u"opacity"_s, u"enabled"_s,   u"help"_s,  u"accessibleName"_s};
        QTest::newRow("live to checking") << live() << checking() << flip;
        QTest::newRow("checking to live") << checking() << live() << flip;
        QTest::newRow("copied") << live() << copied()
                                << QStringList{u"icon"_s, u"hoverIcon"_s, u"label"_s, u"accessibleName"_s};
        QTest::newRow("the same again") << live() << live() << QStringList{};
        QTest::newRow("a warning") << checking() << [] {
            Look look = checking();
            look.warning = true;
            return look;
        }() << QStringList{u"warning"_s};
        QTest::newRow("the schedule's time") << schedule(u"Schedule"_s) << schedule(u"Tomorrow 9:00"_s)
                                             << QStringList{u"label"_s};
        QTest::newRow("other sizing texts") << schedule(u"Schedule"_s) << [] {
            Look look = schedule(u"Schedule"_s);
            look.sizingLabels = {u"Schedule"_s};
            return look;
        }() << QStringList{u"sizingLabels"_s};
    }

    void toldOnlyOfWhatChanged()
    {
        QFETCH(Look, from);
        QFETCH(Look, to);
        QFETCH(QStringList, told);
        TagFace face;
        face.show(from);
        const QMetaObject *meta = face.metaObject();
        QStringList names;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        QStringList staleWhenTold;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            names.append(QString::fromLatin1(property.name()));
            spies.push_back(std::make_unique<QSignalSpy>(&face, property.notifySignal()));
        }
        // The first field told finds every field already new.
        QObject::connect(&face, &TagFace::iconChanged, &face, [&] {
            if (face.label() != to.label || face.dots() != to.dots || face.accessibleName() != to.accessibleName)
                staleWhenTold.append(u"icon"_s);
        });

        face.show(to);

        QStringList toldNow;
        for (std::size_t i = 0; i < spies.size(); ++i) {
            QVERIFY2(spies[i]->size() <= 1, qPrintable(names.at(qsizetype(i))));
            if (!spies[i]->isEmpty())
                toldNow.append(names.at(qsizetype(i)));
        }
        QCOMPARE(toldNow, told);
        QCOMPARE(staleWhenTold, QStringList{});
        QCOMPARE(face.icon(), to.icon);
        QCOMPARE(face.hoverIcon(), to.hoverIcon);
        QCOMPARE(face.label(), to.label);
        QCOMPARE(face.dots(), to.dots);
        QCOMPARE(face.opacity(), to.opacity);
        QCOMPARE(face.enabled(), to.enabled);
        QCOMPARE(face.sizingLabels(), to.sizingLabels);
        QCOMPARE(face.accessibleName(), to.accessibleName);
    }
};

QTEST_MAIN(tst_TagFace)
#include "tst_TagFace.moc"
