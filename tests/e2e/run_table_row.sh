#!/usr/bin/env bash
# Runs one row of an end-to-end table (see README.md here): lays the row out
# as a case directory beside copies of the table folder's test files and
# hands it to run_case.sh, so rows and case directories are judged alike.
#
# usage: run_table_row.sh <path to lumenprobe> <table folder> <row name>
set -u

binary=$1
folder=$2
name=$3

row=$(awk -F'|' -v name="$name" '
    /^[[:space:]]*(#|$)/ { next }
    { key = $1; gsub(/^[[:space:]]+|[[:space:]]+$/, "", key) }
    key == name { print; found = 1; exit }
    END { if (!found) exit 1 }' "$folder/table") || {
    echo "no row named $name in $folder/table"
    exit 2
}

# The row's columns without the blanks that align them.
field() {
    awk -F'|' -v n="$1" '{ v = $n; gsub(/^[[:space:]]+|[[:space:]]+$/, "", v); print v }' <<<"$row"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
case_dir=$scratch/$name
mkdir "$case_dir"
find "$folder" -maxdepth 1 -type f ! -name table -exec cp {} "$case_dir/" \;

field 2 >"$case_dir/cmd"
field 3 >"$case_dir/expected_status"
for column in 4:stdout 5:stderr; do
    text=$(field "${column%%:*}")
    if [ -n "$text" ]; then
        printf '%s\n' "$text" >"$case_dir/expected_${column#*:}"
    fi
done

bash "$(dirname "$0")/run_case.sh" "$binary" "$case_dir"
