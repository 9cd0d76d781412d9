# Chinese puts no space between words, but roff puts one at every line break
# inside a paragraph. A text line gets roff's \c, which joins it to the next,
# where the break falls between two Chinese characters, before or after
# Chinese punctuation, or between a Chinese character and a quote or an ASCII
# parenthesis: "更新", 错误代码(例如 691).
# Requests, and lines kept as they are (.nf to .fi), are left alone. Reads
# bytes (LC_ALL=C), so a character is its UTF-8 bytes.
function isText(line) { return line != "" && line !~ /^[.']/ }
function lastOf(line) {
  sub(/(\\f[BIRP])+$/, "", line)
  return line
}
function firstOf(line) {
  sub(/^(\\f[BIRP])+/, "", line)
  return line
}
# 、。〈〉《》「」【】 and the others of U+3000 to U+303F, the full-width
# ，！：；？（） and their kin, — ‘ ’ “ ” and …
function punctuation() {
  return "(\343\200[\200-\277]|\357\274[\201-\217\232-\240\273-\277]|\357\275[\200\233-\245]|\342\200[\224\230\231\234\235\246])"
}
function joins(line, following) {
  line = lastOf(line)
  following = firstOf(following)
  if (line ~ (punctuation() "$") || following ~ ("^" punctuation())) return 1
  if (line ~ /[\200-\377]$/) return following ~ /^[\200-\377"(]/
  return line ~ /[")]$/ && following ~ /^[\200-\377]/
}
NR > 1 {
  if (!asIs && isText(held) && isText($0) && joins(held, $0)) held = held "\\c"
  print held
}
{
  if ($0 ~ /^\.nf/) asIs = 1
  else if ($0 ~ /^\.fi/) asIs = 0
  held = $0
}
END { if (NR > 0) print held }
