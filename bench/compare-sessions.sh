#!/usr/bin/env bash
# Compares two session files field by field.
#
#   bench/compare-sessions.sh [--ignore TABLE.COLUMN]... A.dks B.dks
#
# The files must have the same schema (tables, columns, indexes, user_version) and every table the
# same rows in the same order (by primary key, else by row id) with the same values of the same
# storage types. Prints the first differences and exits 1 when there are any, 0 when the files
# are equal, 2 on wrong use. --ignore leaves one column out of the comparison and says so.
# Needs the sqlite3 program (Debian package "sqlite3").
set -euo pipefail

readonly shown_lines=40

usage() {
    echo "usage: $0 [--ignore TABLE.COLUMN]... A.dks B.dks" >&2
    exit 2
}

ignored=()
files=()
while (($# > 0)); do
    case $1 in
    --ignore)
        (($# >= 2)) && [[ $2 == *.* ]] || usage
        ignored+=("$2")
        shift 2
        ;;
    -*) usage ;;
    *)
        files+=("$1")
        shift
        ;;
    esac
done
((${#files[@]} == 2)) || usage
for file in "${files[@]}"; do
    if [[ ! -f $file ]]; then
        echo "$file: no such file" >&2
        exit 2
    fi
done
if ! command -v sqlite3 >/dev/null; then
    echo "sqlite3 is missing; install it with: sudo apt-get install sqlite3" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

query() { sqlite3 -readonly -batch -noheader -list "$1" "$2"; }
ident() { printf '"%s"' "${1//\"/\"\"}"; }
literal() { printf "'%s'" "${1//\'/\'\'}"; }

is_ignored() {
    local item
    for item in "${ignored[@]+"${ignored[@]}"}"; do
        [[ ${item,,} == "${1,,}.${2,,}" ]] && return 0
    done
    return 1
}

# The schema as SQLite keeps it, and the header fields a program may set.
schema() {
    query "$1" "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name;
                PRAGMA user_version; PRAGMA application_id;"
}

# One line per field: table, row key, column, storage type and the value, quoted by SQLite with
# backslashes, line feeds and carriage returns escaped so that every value stays on its line.
dump() {
    local db=$1 table columns keys order key_expr fields column
    while IFS= read -r table; do
        mapfile -t columns < <(query "$db" \
            "SELECT name FROM pragma_table_info($(literal "$table")) ORDER BY cid")
        mapfile -t keys < <(query "$db" \
            "SELECT name FROM pragma_table_info($(literal "$table")) WHERE pk > 0 ORDER BY pk")
        if ((${#keys[@]} > 0)); then
            order=
            key_expr=
            for column in "${keys[@]}"; do
                key_expr+="${order:+ || ' ' || }$(literal "$column=") || quote($(ident "$column"))"
                order+="${order:+, }$(ident "$column")"
            done
        else
            order=rowid
            key_expr="'row ' || row_number() OVER (ORDER BY rowid)"
        fi
        fields="''"
        for column in "${columns[@]}"; do
            is_ignored "$table" "$column" && continue
            fields+=" || $(literal "$table") || char(9) || ($key_expr) || char(9) || $(literal "$column")"
            fields+=" || char(9) || typeof($(ident "$column")) || char(9) ||"
            fields+=" replace(replace(replace(quote($(ident "$column")), '\\', '\\\\'),"
            fields+=" char(10), '\\n'), char(13), '\\r') || char(10)"
        done
        query "$db" "SELECT $fields FROM $(ident "$table") ORDER BY $order" | sed '/^$/d'
    done < <(query "$db" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
}

for item in "${ignored[@]+"${ignored[@]}"}"; do
    echo "note: $item is not compared"
done

schema "${files[0]}" >"$work/a.schema"
schema "${files[1]}" >"$work/b.schema"
if ! cmp -s "$work/a.schema" "$work/b.schema"; then
    echo "DIFF: the schemas differ (< ${files[0]}, > ${files[1]}):"
    diff "$work/a.schema" "$work/b.schema" | head -n "$shown_lines" || true
    exit 1
fi

dump "${files[0]}" >"$work/a.fields"
dump "${files[1]}" >"$work/b.fields"
if cmp -s "$work/a.fields" "$work/b.fields"; then
    echo "OK: $(wc -l <"$work/a.fields") fields equal"
    exit 0
fi
echo "DIFF: fields differ (< ${files[0]}, > ${files[1]}; table, row key, column, type, value):"
diff --speed-large-files "$work/a.fields" "$work/b.fields" | cut -c1-300 |
    head -n "$shown_lines" || true
exit 1
