/*
 * Converts colour values between their integer TColor form, the text written to layout files and
 * QColor. ColorToString writes a name from kNames when one matches, otherwise "$" and eight
 * upper-case hex digits. StringToColor reads a name (any case), a "$" or "0x" hex number, or a
 * decimal number. Both pass the value through NormalizeColor first, so both encodings of a system
 * colour compare equal. TColorToQColor resolves system colours against a given palette and returns
 * an invalid QColor for clNone and clDefault; QColorToTColor maps an invalid QColor back to
 * clNone.
 */
#include "controls/GridLayoutColor.h"

#include <array>
#include <utility>

using namespace tcolor;

namespace {

// The names Delphi writes, in the order it looks them up.
const std::array<std::pair<TColor, const char*>, 52> kNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// A system colour here has all high eight bits set and an index of 0..30 in the low byte; anything
// else is read as plain RGB.
bool isSystem(TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0xFF000000u && (c & 0xFF) <= 30; }

} // namespace

TColor NormalizeColor(TColor c)
{
    const std::uint32_t u = std::uint32_t(c);
    // A value whose top byte is 0x80 with an index up to 30 is rebuilt through system() from that
    // index, so 0x80000005 and system(5) end up as one value; every other value is returned as it
    // is.
    if ((u & 0xFFFFFF00u) == 0x80000000u && (u & 0xFF) <= 30)
        return system(int(u & 0xFF));
    return c;
}

QString ColorToString(TColor c)
{
    c = NormalizeColor(c);
    // Table order decides: the first entry with an equal value gives the name.
    for (const auto& [value, name] : kNames)
        if (value == c)
            return QLatin1String(name);
    // The unsigned conversion keeps negative values at eight digits, and toUpper also raises the
    // hex letters, so 0x00FF8000 without a name becomes "$00FF8000".
    return QStringLiteral("$%1").arg(std::uint32_t(c), 8, 16, QLatin1Char('0')).toUpper();
}

bool StringToColor(const QString& text, TColor& out)
{
    // Surrounding blanks are ignored; empty text fails and leaves out unchanged.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Names are tried before numbers, so text matching a name never reaches the number parsing.
    for (const auto& [value, name] : kNames)
        if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            out = value;
            return true;
        }
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Both the signed and the unsigned spelling of a 32-bit value are accepted; anything outside
    // that range, or text that does not parse, fails without touching out.
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
        return false;
    // "$80000005" is stored as system(5), as NormalizeColor does.
    out = NormalizeColor(TColor(std::uint32_t(v)));
    return true;
}

QColor TColorToQColor(TColor c, const QPalette& p)
{
    c = NormalizeColor(c);
    // Both "no colour" values give a default-constructed, invalid QColor.
    if (c == clNone || c == clDefault)
        return {};
    if (!isSystem(c)) {
        const std::uint32_t u = std::uint32_t(c);
        // The low byte is red, the next green, the third blue: 0x000000FF gives QColor(255, 0, 0).
        return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
    }
    // The system index picks a role of the palette passed in, so the result follows that palette;
    // an index without its own case, such as 25, falls to Window.
    switch (c & 0xFF) {
    case 0:
        return p.color(QPalette::Mid); // scroll bar
    case 1:
        return p.color(QPalette::Dark); // desktop
    case 2:
    case 27:
        return p.color(QPalette::Highlight); // active caption
    case 3:
    case 28:
        return p.color(QPalette::Mid); // inactive caption
    case 4:
    case 30:
        return p.color(QPalette::Window); // menu
    case 5:
        return p.color(QPalette::Base);
    case 6:
        return p.color(QPalette::Shadow);
    case 7:
        return p.color(QPalette::WindowText);
    case 8:
        return p.color(QPalette::Text);
    case 9:
        return p.color(QPalette::HighlightedText);
    case 10:
    case 11:
        return p.color(QPalette::Midlight);
    case 12:
        return p.color(QPalette::Dark);
    case 13:
    case 29:
        return p.color(QPalette::Highlight);
    case 14:
        return p.color(QPalette::HighlightedText);
    case 15:
        return p.color(QPalette::Button);
    case 16:
        return p.color(QPalette::Mid);
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return p.color(QPalette::ButtonText);
    case 19:
        return p.color(QPalette::Disabled, QPalette::WindowText);
    case 20:
        return p.color(QPalette::Light);
    case 21:
        return p.color(QPalette::Shadow);
    case 22:
        return p.color(QPalette::Midlight);
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    case 26:
        return p.color(QPalette::Link);
    default:
        return p.color(QPalette::Window);
    }
}

TColor QColorToTColor(const QColor& c)
{
    // An invalid colour is stored as clNone, the reverse of TColorToQColor; for a valid one the
    // alpha channel is dropped.
    if (!c.isValid())
        return clNone;
    return fromRgb(c.red(), c.green(), c.blue());
}
