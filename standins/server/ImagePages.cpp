// The icons of the essay report, which the report page loads from the
// server's _images/ folder.
#include "standins/server/Pages.h"
#include "standins/server/SvgPictures.h"

namespace vm::standin {
namespace {

QList<SvgPicture> reportIcons() {
  return {
      // A warning sentence: its engine page opens elsewhere.
      {"ico_vlm_ext.gif",
       Svg(14, 14,
           "<rect x='1' y='4' width='9' height='9' fill='none' stroke='#FF6600' "
           "stroke-width='1.5'/><path d='M6 1h7v7M13 1L6 8' fill='none' stroke='#FF6600' "
           "stroke-width='1.5'/>")},
      // A sentence with errors: its detail block opens.
      {"ico_vlm_err.gif",
       Svg(14, 14,
           "<circle cx='7' cy='7' r='6.5' fill='#FF0000'/><rect x='6' y='3' width='2' "
           "height='5.5' fill='#FFFFFF'/><rect x='6' y='9.5' width='2' height='2' "
           "fill='#FFFFFF'/>")},
      // Where the check was broken off: a blinking marker, 「中斷點」.
      {"ico_sys_break_point_flash.gif",
       Svg(72, 16,
           "<path d='M2 8l8-6v4h14v4H10v4z' fill='#FF0066'><animate attributeName='opacity' "
           "values='1;0.2;1' dur='1s' repeatCount='indefinite'/></path><text x='28' y='13' "
           "font-size='13' font-family='Noto Sans CJK TC, AR PL UKai TW, sans-serif' "
           "fill='#FF0066'>中斷點</text>")},
      {"vlm_icon_warning.gif",
       Svg(16, 15,
           "<path d='M8 1L15 14H1z' fill='#FFCC00' stroke='#CC8800'/><rect x='7.25' y='5' "
           "width='1.5' height='5' fill='#333333'/><rect x='7.25' y='11' width='1.5' "
           "height='1.5' fill='#333333'/>")},
      {"ico_vlm_close.gif",
       Svg(16, 16,
           "<rect x='0.5' y='0.5' width='15' height='15' rx='3' fill='#808080'/><path "
           "d='M4.5 4.5l7 7M11.5 4.5l-7 7' stroke='#FFFFFF' stroke-width='2'/>")},
      // A wrong version: its engine page opens.
      {"ico_vlm_hint.gif",
       Svg(14, 14,
           "<circle cx='7' cy='7' r='6.5' fill='#3366CC'/><text x='7' y='11' font-size='10' "
           "font-weight='bold' text-anchor='middle' fill='#FFFFFF'>?</text>")},
      {"ico_vlm_closeup.gif",
       Svg(16, 16,
           "<rect x='0.5' y='0.5' width='15' height='15' rx='3' fill='#808080'/><path "
           "d='M4 10l4-4 4 4' fill='none' stroke='#FFFFFF' stroke-width='2'/>")},
  };
}

}  // namespace

void RegisterImagePages(PageTable& table) { AddSvgPictures(table, reportIcons()); }

}  // namespace vm::standin
