# What the translation scripts share: lupdate with the options that keep translations/*.ts as
# they are committed.
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)

# run_lupdate SOURCE_TS TARGET_TS: TARGET_TS becomes SOURCE_TS brought up to date with src/.
run_lupdate() {
  local options=(-silent -locations none -no-obsolete)
  [ "$(basename "$1")" = veltrane_en.ts ] && options+=(-pluralonly)
  [ "$1" = "$2" ] || cp "$1" "$2"
  "$lupdate" "${options[@]}" src -ts "$2"
}
