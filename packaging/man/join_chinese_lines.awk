# Chinese puts no space between words, but roff puts one at every line break
# inside a paragraph: a text line that ends in a Chinese character, followed by
# one that starts with one, gets roff's \c to join them. Requests, and lines
# kept as they are (.nf to .fi), are left alone. Reads bytes (LC_ALL=C).
function isText(line) { return line != "" && line !~ /^[.']/ }
function endsWide(line) {
  sub(/(\\f[BIRP])+$/, "", line)
  return line ~ /[\200-\377]$/
}
function startsWide(line) {
  sub(/^(\\f[BIRP])+/, "", line)
  return line ~ /^[\200-\377]/
}
NR > 1 {
  if (!asIs && isText(held) && isText($0) && endsWide(held) && startsWide($0)) held = held "\\c"
  print held
}
{
  if ($0 ~ /^\.nf/) asIs = 1
  else if ($0 ~ /^\.fi/) asIs = 0
  held = $0
}
END { if (NR > 0) print held }
