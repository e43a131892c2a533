# The one place of the version: the first entry of CHANGELOG.md, whose
# heading is "## VERSION (YYYY-MM-DD)". Read before project(), which takes
# the version from here; the date is the release's, shown by the manual page.
#
# Sets VARNELI_CHANGELOG_VERSION and VARNELI_RELEASE_DATE, and
# varneli_debian_changelog(OUT MAINTAINER) writes the changelog in Debian's
# form, every entry with its version, items and date.
set(VARNELI_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VARNELI_CHANGELOG})

set(_varneli_heading "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
file(STRINGS ${VARNELI_CHANGELOG} _varneli_headings REGEX "^## ")
list(GET _varneli_headings 0 _varneli_first)
if(NOT _varneli_first MATCHES "${_varneli_heading}")
  message(FATAL_ERROR "CHANGELOG.md: the first entry's heading \"${_varneli_first}\" is not \"## VERSION (YYYY-MM-DD)\"")
endif()
set(VARNELI_CHANGELOG_VERSION ${CMAKE_MATCH_1})
set(VARNELI_RELEASE_DATE ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})

# A date as Debian's changelog trailer has it (RFC 5322, at midnight UTC).
function(_varneli_rfc5322_date out year month day)
  # Sakamoto's day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR m0 "${month} - 1")
  list(GET offsets ${m0} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} d)
  list(GET months ${m0} m)
  set(${out} "${d}, ${day} ${m} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(varneli_debian_changelog out maintainer)
  # Split into lines by hand: a ";" in an item would split a CMake list.
  file(READ ${VARNELI_CHANGELOG} content)
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(text "")
  set(open FALSE)
  set(trailer "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${_varneli_heading}")
      if(open)
        string(APPEND text "\n${trailer}\n\n")
      endif()
      set(open TRUE)
      _varneli_rfc5322_date(date ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
      set(trailer " -- ${maintainer}  ${date}")
      string(APPEND text "varneli (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    elseif(open AND line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(open AND line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  string(APPEND text "\n${trailer}\n")
  string(REPLACE "${semicolon}" ";" text "${text}")
  file(WRITE ${out} "${text}")
endfunction()
