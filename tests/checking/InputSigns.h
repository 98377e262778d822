#pragma once

namespace vm::test {

// Signs of a Chinese input method and of typography, each in a sentence as
// typed and as it is checked: the main bar and the essay window take them
// alike.
struct InputSignCase {
  const char16_t* typed;
  const char16_t* checked;
};

inline constexpr InputSignCase kInputSignCases[] = {
    {u"I like it\u3002", u"I like it."},
    {u"Mum\u3001Dad and I went home.", u"Mum,Dad and I went home."},
    {u"I\u3000like\u3000\u3000it.", u"I like it."},
    {u"\uFF29 \uFF4C\uFF49\uFF4B\uFF45 \uFF49\uFF54\uFF0E", u"I like it."},
    {u"\uFF37\uFF45 \uFF48\uFF41\uFF56\uFF45 \uFF12 \uFF43\uFF41\uFF54\uFF53\uFF01",
     u"We have 2 cats!"},
    {u"It\u2019s raining, so we stay home.", u"It's raining, so we stay home."},
    {u"\u2018Yes\u2019 she said\uFF0C \u201Cgo\u201D\uFF01", u"'Yes' she said, \"go\"!"},
    {u"Why\uFF1F Because\uFF1B see\uFF1A  \uFF08this\uFF09\uFF0E", u"Why? Because; see: (this)."},
    {u"Tom \uFF06 Jerry \uFF0D best\uFF07s\uFF0E", u"Tom & Jerry - best's."},
    {u"I waited\u2026 and waited.", u"I waited... and waited."},
    {u"It was late\u2014\u2014too late.", u"It was late--too late."},
    {u"Pages 3\u20135 and 7\u20129\u2010ish are mine.", u"Pages 3-5 and 7-9-ish are mine."},
    {u"John\u00B7Smith met Mary\u2027Brown.", u"John Smith met Mary Brown."},
    {u"I\u00A0like\u2003it\u2009now.", u"I like it now."},
};

}  // namespace vm::test
