// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/DialogStyle.h"
#include "kit/SmallCardStyle.h"

#include "ColorCompare.h"

#include <QTest>

#include <cmath>

using Scheme = KitPalette::Scheme;
using Tone = SmallCardStyle::Tone;
using Emphasis = SmallCardStyle::Emphasis;

namespace {

// The current row's value of a column, where a declaration would not fit.
template<typename T>
T fetched(const char *column)
{
    // QTest::qData hands back an untyped pointer to the current row's value for the column, so T
    // must be the exact type the column was added with.
    return *static_cast<T *>(QTest::qData(column, qMetaTypeId<T>()));
}

} // namespace

// Each test pins the style rules that cards and dialogs are drawn with to fixed colours and sizes,
// most of them table-driven over both schemes.
class tst_CardAndDialogRules : public QObject
{
    Q_OBJECT

private slots:
    // Three tones times two schemes make six rows, named "light neutral", "dark brand" and so on.
    void cardColours_data()
    {
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("tint");
        for (const Scheme s : {Scheme::Light, Scheme::Dark}) {
            const QByteArray name = s == Scheme::Dark ? "dark " : "light ";
            const QColor orange = KitPalette::systemOrange(s);
            // A neutral card has no tint at all (transparent), and its icon takes the scheme's
            // ink.
            QTest::newRow(name + "neutral") << Tone::Neutral << s << KitPalette::ink(s) << QColor(Qt::transparent);
            // The brand and warning tints are each tone's icon colour faded to an alpha of 0.1.
            QTest::newRow(name + "brand") << Tone::Brand << s << KitPalette::brand(s) << KitPalette::faded(KitPalette::brand(s), 0.1);
            QTest::newRow(name + "warning") << Tone::Warning << s << orange << KitPalette::faded(orange, 0.1);
        }
    }

    void cardColours()
    {
        QFETCH(Tone, tone);
        QFETCH(Scheme, scheme);
        QFETCH(QColor, icon);
        QFETCH(QColor, tint);
        // With false first and Standard emphasis, the icon colour follows the tone; the checks
        // below show that true as the first argument gives brand whatever the tone or emphasis.
        COMPARE_COLORS(SmallCardStyle::iconColor(false, Emphasis::Standard, tone, scheme), icon);
        COMPARE_COLORS(SmallCardStyle::tintFill(tone, scheme), tint);
        // A feature card draws its icon in the secondary label colour, a prominent icon is always brand.
        COMPARE_COLORS(SmallCardStyle::iconColor(false, Emphasis::Feature, tone, scheme), KitPalette::secondaryLabel(scheme));
        COMPARE_COLORS(SmallCardStyle::iconColor(true, Emphasis::Feature, tone, scheme), KitPalette::brand(scheme));
        COMPARE_COLORS(SmallCardStyle::iconColor(true, Emphasis::Standard, tone, scheme), KitPalette::brand(scheme));
    }

    void brandColours()
    {
        // The brand colours are fixed as fractions of full intensity, one set per scheme.
        COMPARE_COLORS(KitPalette::brand(Scheme::Light), KitPalette::rgb(0.41, 0.26, 0.84));
        COMPARE_COLORS(KitPalette::brand(Scheme::Dark), KitPalette::rgb(0.59, 0.48, 0.94));
        // In these expectations grey's first argument is 0 in the light scheme and 1 in the dark
        // one, and the second is the alpha.
        COMPARE_COLORS(SmallCardStyle::hoverWash(Scheme::Light), KitPalette::grey(0, 0.0375));
        COMPARE_COLORS(SmallCardStyle::hoverWash(Scheme::Dark), KitPalette::grey(1, 0.044));
        COMPARE_COLORS(KitPalette::mutedIcon(Scheme::Light), KitPalette::grey(0, 0.2625));
        COMPARE_COLORS(KitPalette::mutedIcon(Scheme::Dark), KitPalette::grey(1, 0.35));
    }

    // Detail only changes a Standard card, giving a 1-point icon offset and top alignment; a
    // Feature card has a larger icon and heading and ignores detail.
    void cardProportions_data()
    {
        QTest::addColumn<Emphasis>("emphasis");
        QTest::addColumn<bool>("hasDetail");
        QTest::addColumn<qreal>("iconSize");
        QTest::addColumn<qreal>("iconOffset");
        QTest::addColumn<bool>("alignsTop");
        QTest::addColumn<qreal>("heading");
        QTest::addColumn<qreal>("footerInset");
        QTest::newRow("standard") << Emphasis::Standard << false << 13.75 << 0.0 << false << 11.0 << 21.75;
        QTest::newRow("standard with detail") << Emphasis::Standard << true << 13.75 << 1.0 << true << 11.0 << 21.75;
        QTest::newRow("feature") << Emphasis::Feature << false << 18.0 << 0.0 << false << 12.0 << 26.0;
        QTest::newRow("feature with detail") << Emphasis::Feature << true << 18.0 << 0.0 << false << 12.0 << 26.0;
    }

    // Only the two inputs are fetched into locals; the expected values are read in place with
    // fetched.
    void cardProportions()
    {
        QFETCH(Emphasis, emphasis);
        QFETCH(bool, hasDetail);
        QCOMPARE(SmallCardStyle::iconSize(emphasis), fetched<qreal>("iconSize"));
        QCOMPARE(SmallCardStyle::iconOffset(hasDetail, emphasis), fetched<qreal>("iconOffset"));
        QCOMPARE(SmallCardStyle::alignsTop(hasDetail, emphasis), fetched<bool>("alignsTop"));
        QCOMPARE(SmallCardStyle::headingSize(emphasis), fetched<qreal>("heading"));
        QCOMPARE(SmallCardStyle::footerInset(emphasis), fetched<qreal>("footerInset"));
    }

    // With true first the inset is 28 whatever the second argument; with false it is 0 when the
    // second is true and 12 when it is false.
    void trailing()
    {
        QCOMPARE(SmallCardStyle::trailingInset(true, true), 28.0);
        QCOMPARE(SmallCardStyle::trailingInset(true, false), 28.0);
        QCOMPARE(SmallCardStyle::trailingInset(false, true), 0.0);
        QCOMPARE(SmallCardStyle::trailingInset(false, false), 12.0);
        // The spacer has a 14-point minimum when its argument is true and none otherwise.
        QCOMPARE(SmallCardStyle::spacerMinimum(true), 14.0);
        QCOMPARE(SmallCardStyle::spacerMinimum(false), 0.0);
    }

    // "text" is the link's label colour and "base" is the colour its fill is faded from; they
    // differ only for the brand tone, whose text is the link colour while its fill comes from
    // brand.
    void cardLink_data()
    {
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        for (const Scheme s : {Scheme::Light, Scheme::Dark}) {
            const QByteArray name = s == Scheme::Dark ? "dark " : "light ";
            QTest::newRow(name + "neutral") << Tone::Neutral << s << KitPalette::ink(s) << KitPalette::ink(s);
            QTest::newRow(name + "brand") << Tone::Brand << s << KitPalette::linkText(s) << KitPalette::brand(s);
            QTest::newRow(name + "warning") << Tone::Warning << s << KitPalette::systemOrange(s) << KitPalette::systemOrange(s);
        }
    }

    void cardLink()
    {
        QFETCH(Tone, tone);
        QFETCH(Scheme, scheme);
        QFETCH(QColor, base);
        // The link fill is the base faded to 0.14, and to 0.22 when the second argument is true.
        COMPARE_COLORS(SmallCardStyle::linkTextColor(tone, scheme), fetched<QColor>("text"));
        COMPARE_COLORS(SmallCardStyle::linkFill(tone, false, scheme), KitPalette::faded(base, 0.14));
        COMPARE_COLORS(SmallCardStyle::linkFill(tone, true, scheme), KitPalette::faded(base, 0.22));
    }

    void linkText()
    {
        // The link colour is a deeper violet than brand in the light scheme and a paler one in the
        // dark scheme.
        COMPARE_COLORS(KitPalette::linkText(Scheme::Light), KitPalette::rgb(0.33, 0.18, 0.78));
        COMPARE_COLORS(KitPalette::linkText(Scheme::Dark), KitPalette::rgb(0.85, 0.79, 1.0));
    }

    // Four rows cover off and on in each scheme; the grey level and alpha of every colour are
    // given directly.
    void modeToggle_data()
    {
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("heading");
        QTest::addColumn<QColor>("detail");
        QTest::addColumn<QColor>("note");
        // The switch's track while unchecked; checked, it is always the dark scheme's accent.
        QTest::addColumn<QColor>("track");
        // A pointer to the grey function keeps the rows short; it works only because grey is
        // callable without an object.
        const auto grey = &KitPalette::grey;
        QTest::newRow("off light") << false << Scheme::Light << grey(0, 0.08) << grey(0, 0.5625) << grey(0, 0.75)
                                   << grey(0, 0.525) << grey(0, 0.375) << grey(0, 0.14);
        QTest::newRow("off dark") << false << Scheme::Dark << grey(0, 0.08) << grey(1, 0.66) << grey(1, 0.88)
                                  << grey(1, 0.616) << grey(1, 0.44) << grey(1, 0.2);
        // When on, the foreground colours are the same in both schemes, and only the background
        // differs (alpha 0.88 light, 0.6 dark).
        QTest::newRow("on light") << true << Scheme::Light << grey(0, 0.88) << grey(1, 0.85) << grey(1, 0.92)
                                  << grey(1, 0.7) << grey(1, 0.5) << grey(1, 0.2);
        QTest::newRow("on dark") << true << Scheme::Dark << grey(0, 0.6) << grey(1, 0.85) << grey(1, 0.92)
                                 << grey(1, 0.7) << grey(1, 0.5) << grey(1, 0.2);
    }

    void modeToggle()
    {
        QFETCH(bool, isOn);
        QFETCH(Scheme, scheme);
        COMPARE_COLORS(SmallCardStyle::toggleBackground(isOn, scheme), fetched<QColor>("background"));
        COMPARE_COLORS(SmallCardStyle::toggleIconColor(isOn, scheme), fetched<QColor>("icon"));
        COMPARE_COLORS(SmallCardStyle::toggleHeadingColor(isOn, scheme), fetched<QColor>("heading"));
        COMPARE_COLORS(SmallCardStyle::toggleDetailColor(isOn, scheme), fetched<QColor>("detail"));
        COMPARE_COLORS(SmallCardStyle::toggleNoteColor(isOn, scheme), fetched<QColor>("note"));
        COMPARE_COLORS(SmallCardStyle::switchTrack(false, isOn, scheme), fetched<QColor>("track"));
        // A track with true as its first argument is the dark scheme's brand in all four rows,
        // whatever the scheme being drawn.
        COMPARE_COLORS(SmallCardStyle::switchTrack(true, isOn, scheme), KitPalette::brand(Scheme::Dark));
    }

    void dialogWidths()
    {
        QCOMPARE(DialogStyle::maximumContentWidth(DialogStyle::Width::Compact), 260.0);
        QCOMPARE(DialogStyle::maximumContentWidth(DialogStyle::Width::Regular), 292.0);
        QCOMPARE(DialogStyle::maximumContentWidth(DialogStyle::Width::Wide), 312.0);
        // The Fill width has no cap, so its maximum is infinite rather than a number of points.
        QVERIFY(std::isinf(DialogStyle::maximumContentWidth(DialogStyle::Width::Fill)));
        QCOMPARE(DialogStyle::scrimOpacity(false), 0.28);
        QCOMPARE(DialogStyle::scrimOpacity(true), 0.55);
        QCOMPARE(DialogStyle::pillVariant(DialogStyle::ButtonVariant::Primary), Pill::Variant::Prominent);
        QCOMPARE(DialogStyle::pillVariant(DialogStyle::ButtonVariant::Secondary), Pill::Variant::Light);
        QCOMPARE(DialogStyle::pillVariant(DialogStyle::ButtonVariant::Destructive), Pill::Variant::Danger);
    }

    // The spacer is two thirds of the crest size less 6, never below zero: 64 gives 64·2/3 − 6 ≈
    // 36.67, 9 gives exactly 0, and 4 would give about −3.33 and is clamped to 0.
    void crestSpacer_data()
    {
        QTest::addColumn<qreal>("crestSize");
        QTest::addColumn<qreal>("height");
        QTest::newRow("usual") << 64.0 << 64.0 * 2 / 3 - 6;
        QTest::newRow("nine") << 9.0 << 0.0;
        QTest::newRow("small crest never negative") << 4.0 << 0.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void crestSpacer()
    {
        QFETCH(qreal, crestSize);
        QCOMPARE(DialogStyle::crestSpacerHeight(crestSize), fetched<qreal>("height"));
    }

    // Only the unchecked states are rows; the checked state is tested inside checkbox() against
    // each row's hover flag.
    void checkbox_data()
    {
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<bool>("hoverActive");
        QTest::addColumn<qreal>("fillAlpha");
        QTest::addColumn<qreal>("borderAlpha");
        QTest::newRow("off") << false << false << 0.07 << 0.38;
        QTest::newRow("off hovered") << false << true << 0.12 << 0.55;
    }

    void checkbox()
    {
        QFETCH(bool, isOn);
        QFETCH(bool, hoverActive);
        // Every row is checked in both schemes, with fill and border faded from that scheme's
        // primary label colour.
        for (const Scheme s : {Scheme::Light, Scheme::Dark}) {
            const QColor primary = KitPalette::primaryLabel(s);
            COMPARE_COLORS(DialogStyle::checkboxFill(isOn, hoverActive, s), KitPalette::faded(primary, fetched<qreal>("fillAlpha")));
            COMPARE_COLORS(DialogStyle::checkboxBorder(isOn, hoverActive, s), KitPalette::faded(primary, fetched<qreal>("borderAlpha")));
            // On, the box is brand-filled and borderless, hovered or not.
            COMPARE_COLORS(DialogStyle::checkboxFill(true, hoverActive, s), KitPalette::brand(s));
            // When checked, the border is only required to be fully transparent; its colour
            // channels are not compared.
            QCOMPARE(DialogStyle::checkboxBorder(true, hoverActive, s).alpha(), 0);
        }
    }

    // Paragraphs are split at blank lines, and any run of them counts as one break. A line that is
    // blank only after trimming is dropped without starting a new paragraph. Blank lines at the
    // start and end give nothing, and so does all-blank or empty text.
    void subheadingParagraphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("paragraphs");
        // "One\nTwo\n\nThree" gives ["One", "Two"] then ["Three"]: single line feeds stay within a
        // paragraph.
        QTest::newRow("two paragraphs") << QStringLiteral("One\nTwo\n\nThree")
                                        << QList<QStringList>{{"One", "Two"}, {"Three"}};
        QTest::newRow("a line of spaces is not a break") << QStringLiteral("One\n   \nTwo")
                                                         << QList<QStringList>{{"One", "Two"}};
        QTest::newRow("three line feeds") << QStringLiteral("One\n\n\nTwo") << QList<QStringList>{{"One"}, {"Two"}};
        QTest::newRow("four line feeds") << QStringLiteral("One\n\n\n\nTwo") << QList<QStringList>{{"One"}, {"Two"}};
        QTest::newRow("leading and trailing") << QStringLiteral("\n\nOne\n\n") << QList<QStringList>{{"One"}};
        QTest::newRow("only blanks") << QStringLiteral(" \n\t\n\n \u00a0 ") << QList<QStringList>{};
        QTest::newRow("empty") << QString() << QList<QStringList>{};
        // The tab and space in front are trimmed, but the carriage return at the end is not, so
        // trimming from the back stops there and the em space before it stays.
        QTest::newRow("trims spaces and tabs only") << QStringLiteral("\t a b \u2003\r")
                                                    << QList<QStringList>{{"a b \u2003\r"}};
        // With nothing else around them, the em space and no-break space are trimmed like ordinary
        // spaces.
        QTest::newRow("trims unicode spaces") << QStringLiteral("\u2003a\u00a0") << QList<QStringList>{{"a"}};
    }

    void subheadingParagraphs()
    {
        QFETCH(QString, text);
        QCOMPARE(DialogStyle::subheadingParagraphs(text), fetched<QList<QStringList>>("paragraphs"));
    }
};

// Builds main() around a QCoreApplication; these rules are computed without any window.
QTEST_GUILESS_MAIN(tst_CardAndDialogRules)
#include "tst_CardAndDialogRules.moc"
