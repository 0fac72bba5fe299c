#!/usr/bin/env bash
# The converter's table of bad inputs: files as teachers have them, and files made to
# mislead it. Each row is one run: the exit status, a text that must be in what it
# printed, and its arguments. After the table, the checks that need more than a message:
# nothing reached the network, nothing was written where it should not be.
#   bad_inputs.sh TOOL FIXTURES OUTDIR
set -uo pipefail
tool=$(realpath "$1") fixtures=$(realpath "$2") out=$(realpath -m "$3")
rm -rf "$out" && mkdir -p "$out"
cd "$out" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }
outline=$fixtures/two_provinces.geojson

# run STATUS TEXT ARGS...: the status, TEXT in stdout or stderr, and no crash report.
run() {
  local status=$1 text=$2
  shift 2
  "$tool" "$@" >stdout 2>stderr
  local got=$?
  [ "$got" = "$status" ] || fail "$* ended with $got, not $status: $(head -c 2000 stderr)"
  grep -qF -- "$text" stdout stderr || fail "$*: no \"$text\" in: $(head -c 2000 stdout stderr)"
  ! grep -q "Sanitizer" stderr || fail "$*: $(head -c 2000 stderr)"
}
# pack CSV ARGS...: the fixture outline, the CSV file CSV, a pack p.zmap.
pack() {
  local csv=$1
  shift
  echo --outline "$outline" --places "$csv" --name Twee -o p.zmap "$@"
}

# --- The files the table uses.
header=name,latitude,longitude,population
grid=("Aa,52.05,5.1" "Bb,52.45,5.9" "Cc,52.2,5.3" "Dd,52.35,5.7" "Ee,52.45,5.1" "Ff,52.05,5.9" "Gg,52.3,5.45"
  "Hh,52.15,5.6" "Ii,52.4,5.3")
for n in 0 1 2 3 4 5 6 7 8; do
  { echo "$header"; for ((i = 0; i < n; i++)); do echo "${grid[i]},$((1000 - i))"; done; } >"places$n.csv"
done
{ echo "$header"; echo "Verweg,48.0,2.0,100"; echo "Ginds,40.0,-3.0,90"; } >outside.csv
{ echo "$header"; for ((i = 0; i < 5; i++)); do echo "${grid[i]},$((1000 - i))" | awk -F, '{print $1","$3","$2","$4}'; done; } >swapped.csv
printf 'name;latitude;longitude;population\nAa;52,05;5,1;1.200\nBb;52,45;5,9;800\nCc;52,2;5,3;1 500\n' >semicolon.csv
printf 'name\tlatitude\tlongitude\tpopulation\nAa\t52.05\t5.1\t1200\nBb\t52.45\t5.9\t800\nCc\t52.2\t5.3\t500\n' >tab.csv
printf 'name,latitude,longitude,population\r\nZ\xfcrich,52.05,5.1,1200\r\nGen\xe8ve,52.45,5.9,800\r\nCc,52.2,5.3,500\r\n' >cp1252.csv
printf 'name,latitude,longitude,population\nWroc\xb3aw,52.05,5.1,1200\nBb,52.45,5.9,800\n' >cp1250.csv
printf '\xff\xfen\x00a\x00m\x00e\x00\n\x00' >utf16.csv
printf 'name,latitude,longitude,population\nAa,52.05,5.1,1200\n"Bb,52.45,5.9,800\nCc,52.2,5.3,500\n' >unclosed.csv
printf 'name,latitude,longitude,population\n\xc5\x81\xc3\xb3d\xc5\xba,52.05,5.1,1200\nGy\xc5\x91r,52.45,5.9,800\nCc,52.2,5.3,500\nDd,52.35,5.7,400\n\xce\x91\xce\xb8,52.4,5.3,10\n' >letters.csv
printf 'name,latitude,longitude,level\nAa,52.05,5.8,1\nBb,52.07,5.83,1\nCc,52.45,5.1,2\n' >crowded.csv
{ echo "$header"; cat places5.csv | tail -n +2; for ((i = 0; i < 30; i++)); do echo "Kapot$i,5x,5,1"; done; } >many_bad.csv
printf 'naam,breedte,lengte\nA,52,5\n' >dutch_header.csv
# An outline in the Dutch RD grid (metres), saying nothing of it.
cat >rd.geojson <<'END'
{"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "RD"}, "geometry":
{"type": "Polygon", "coordinates": [[[120000, 440000], [200000, 440000], [200000, 520000], [120000, 520000], [120000, 440000]]]}}]}
END
printf 'name,latitude,longitude,population\nAa,52.0,5.0,100\nBb,52.5,5.8,90\nCc,52.2,5.3,50\n' >rd.csv
# A layer name that would begin lines of its own in the pack.
sed 's/^{"type": "FeatureCollection", /{"type": "FeatureCollection", "name": "x\\nplace 1 500 5200 Binnengesmokkeld\\nsource Vals", /' \
  "$outline" >newline_layer.geojson
newline_file=$'two\nplace 1 500 5200 Binnengesmokkeld.geojson'
cp "$outline" "$newline_file"
# A local listener stands for a web server: a VRT naming it, a GeoJSON "crs" linking to it.
listener=$(command -v python3 || true)
port=9
if [ -n "$listener" ]; then
  python3 -c '
import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0)); s.listen(8); print(s.getsockname()[1], flush=True); s.settimeout(60)
while True:
    try: c, _ = s.accept()
    except OSError: break
    open("requests", "ab").write(c.recv(200) + b"\n"); c.close()
' >port &
  listener_pid=$!
  trap 'kill "$listener_pid" 2>/dev/null' EXIT
  for _ in $(seq 50); do [ -s port ] && break; sleep 0.1; done
  port=$(cat port)
fi
url=http://127.0.0.1:$port
echo "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>/vsicurl/$url/x.geojson</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>" >web.vrt
echo "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>/etc/passwd</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>" >local.vrt
sed "s|^{\"type\": \"FeatureCollection\", |{\"type\": \"FeatureCollection\", \"crs\": {\"type\": \"link\", \"properties\": {\"href\": \"$url/crs\", \"type\": \"proj4\"}}, |" \
  "$outline" >crs_link.geojson

# --- The table.
# Few places: 0 and 1 refused with the reason, 2 to 8 never crash.
run 2 "no place is left of its rows (2 outside the outline)" $(pack outside.csv)
run 2 "places0.csv: no place is left: the file lists none" $(pack places0.csv)
run 2 "only one place is left, \"Aa\" (line 2)" $(pack places1.csv)
for n in 2 3 4 5 6 7 8; do
  "$tool" $(pack "places$n.csv") >stdout 2>stderr
  status=$?
  { [ "$status" = 0 ] || [ "$status" = 2 ]; } && ! grep -q Sanitizer stderr ||
    fail "$n places: status $status: $(head -c 2000 stderr)"
  [ "$status" = 0 ] || grep -q "^zedividud-mappack: .*places$n.csv" stderr || fail "$n places: $(cat stderr)"
done
# Only the files given: no VRT, no /vsi path, no connection string, no crs link fetched.
run 2 "web.vrt: it is in the format OGR_VRT (VRT - Virtual Datasource), which the converter does not read: a VRT names other files" \
  --outline web.vrt --places places5.csv --name Twee -o p.zmap
run 2 "local.vrt: it is in the format OGR_VRT" --outline local.vrt --places places5.csv --name Twee -o p.zmap
run 2 "not a plain file name: the converter reads only files on this computer" \
  --outline "/vsicurl/$url/x.geojson" --places places5.csv --name Twee -o p.zmap
run 2 "not a plain file name" --outline "WFS:$url/" --places places5.csv --name Twee -o p.zmap
run 2 "it is in the format CSV" --outline places5.csv --places places5.csv --name Twee -o p.zmap
run 0 "wrote p.zmap" --outline crs_link.geojson --places places5.csv --name Twee -o p.zmap
# Names kept to one line.
run 0 "wrote p.zmap" --outline newline_layer.geojson --places places5.csv --name Twee -o p.zmap
grep -q "Binnengesmokkeld\|^source Vals" <(grep -v '^#' p.zmap) && fail "a layer name wrote lines of its own"
run 0 "wrote p.zmap" --outline "$newline_file" --places places5.csv --name Twee -o p.zmap
grep -q "Binnengesmokkeld" <(grep -v '^#' p.zmap) && fail "a file name wrote lines of its own"
# Data as teachers have it.
run 0 "read as separated by semicolons" $(pack semicolon.csv)
grep -q "^place 1 .* Aa$" p.zmap || fail "semicolons and decimal commas: $(cat p.zmap)"
run 0 "read as separated by tabs" $(pack tab.csv)
run 0 "read as Windows-1252 text (it is not UTF-8)" $(pack cp1252.csv)
grep -q " Zürich$" p.zmap && grep -q " Genève$" p.zmap || fail "Windows-1252 names: $(grep place p.zmap)"
run 2 "cp1250.csv: line 2 is not UTF-8, and read as Windows-1252 it would hold \"c³a\"" $(pack cp1250.csv)
run 2 "save it as UTF-8 (LibreOffice Calc" $(pack cp1250.csv)
run 2 "utf16.csv: it is UTF-16 text" $(pack utf16.csv)
run 2 "unclosed.csv: line 3: a quoted field begins here and is never closed" $(pack unclosed.csv)
run 0 "2 names written with the nearest letters the game's fonts have: Ł as L, ő as ö, ź as z" $(pack letters.csv)
grep -q " Lódz$" p.zmap && grep -q " Györ$" p.zmap || fail "nearest letters: $(grep place p.zmap)"
grep -qF "letters.csv:6: left out: the name \"Αθ\" holds \"Α\" (U+0391), a letter the game's fonts lack and have no near letter" stderr ||
  fail "a Greek name: $(cat stderr)"
run 0 "letters.csv:2: left out: the name \"Łódź\" holds \"Ł\" (U+0141), a letter the game's fonts lack (without --no-transliterate it is written \"Lódz\")" \
  $(pack letters.csv) --no-transliterate
run 2 "dutch_header.csv: line 1: the header line lacks the column(s) name, latitude, longitude, level or population" \
  $(pack dutch_header.csv)
run 2 "it names \"naam\", \"breedte\", \"lengte\"" $(pack dutch_header.csv)
# Messages that say what to change.
run 2 "swapped.csv: the latitude and longitude columns look exchanged: 5 places outside the outline would lie inside" \
  $(pack swapped.csv)
run 2 "crowded.csv:2: level 1: no other place of levels 1 to 1 lies more than 20 map units from \"Aa\"" $(pack crowded.csv)
run 2 "every level needs places spread over the region" $(pack crowded.csv)
run 2 "(these look like the Dutch RD coordinates: --srs EPSG:28992)" --outline rd.geojson --places rd.csv --name RD -o p.zmap
run 0 "wrote p.zmap" --outline rd.geojson --places rd.csv --name RD -o p.zmap --srs EPSG:28992
run 2 "--srs: \"nonsense\" is not a coordinate system" --outline rd.geojson --places rd.csv --name RD -o p.zmap --srs nonsense
# The point budget's message names what each way out takes, and each works.
run 2 "the outline needs more than 5 points (--points): its 3 rings have 53 points" $(pack places5.csv) --points 5
advised=$(sed -n 's/.*allow that many with --points \([0-9]*\),.*/\1/p' stderr)
area=$(sed -n 's/.*; --min-area \([0-9]*\) leaves it out.*/\1/p' stderr)
run 0 "wrote p.zmap" $(pack places5.csv) --points "${advised:-none}"
run 0 "wrote p.zmap" $(pack places5.csv) --points "$((${advised:-0} - 3))" --min-area "${area:-none}"
# GDAL's limit on a GeoJSON object, lowered to 1 MB for a 12 MB outline.
if [ -n "$listener" ]; then
  python3 -c '
import json, math
n = 300000
ring = [[5.5 + 0.4 * math.cos(2 * math.pi * i / n), 52.3 + 0.25 * math.sin(2 * math.pi * i / n)] for i in range(n)]
json.dump({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
           "geometry": {"type": "Polygon", "coordinates": [ring + [ring[0]]]}}]}, open("big.geojson", "w"))'
  OGR_GEOJSON_MAX_OBJ_SIZE=1 run 2 "big.geojson: GDAL reads a GeoJSON object of at most 200 MB at a time" \
    --outline big.geojson --places places5.csv --name Twee -o p.zmap
fi
run 0 "\"name\" (text): \"West\", \"East\"" --list-fields --outline "$outline"
run 2 "--list-fields: takes no value" --list-fields=yes --outline "$outline"
run 0 "(one region, for example: --where \"name = 'West'\")" --list-fields --outline "$outline"
# At most a screenful of rows on stderr; --report keeps them all.
run 0 "and 10 more rows left out (30 a bad number in all); --report FILE lists every one" $(pack many_bad.csv)
[ "$(grep -c 'left out: ' stderr)" = 20 ] || fail "not 20 rows on stderr: $(grep -c 'left out: ' stderr)"
run 0 "all are in report.txt" $(pack many_bad.csv) --report report.txt
[ "$(grep -c 'left out: ' report.txt)" = 30 ] || fail "not 30 rows in the report"
# The pack goes beside its target: never through a planted link, over a device or a
# folder, or over an input.
echo "kept" >victim
ln -sf "$out/victim" p.zmap.part
run 0 "wrote p.zmap" $(pack places5.csv)
[ "$(cat victim)" = kept ] || fail "the pack was written through the planted p.zmap.part"
ln -sf "$out/victim" link.zmap
run 2 "link.zmap: it is a symbolic link, and the pack replaces only a regular file" \
  --outline "$outline" --places places5.csv --name Twee -o link.zmap
[ "$(cat victim)" = kept ] || fail "the pack was written through the link"
ln -sf "$out/victim" report_link.txt
run 2 "report_link.txt: it is a symbolic link" $(pack places5.csv) --report report_link.txt
[ "$(cat victim)" = kept ] || fail "the report was written through the link"
run 2 "places5.csv: it is an input of the conversion" $(pack places5.csv) --report places5.csv
mkfifo pipe.zmap
run 2 "pipe.zmap: it is a pipe" --outline "$outline" --places places5.csv --name Twee -o pipe.zmap
[ -p pipe.zmap ] || fail "the pipe was replaced"
mkdir folder.zmap
run 2 "folder.zmap: it is a folder" --outline "$outline" --places places5.csv --name Twee -o folder.zmap
cp places5.csv input.csv
run 2 "input.csv: it is an input of the conversion" --outline "$outline" --places input.csv --name Twee -o input.csv
ln input.csv hardlink.csv
run 2 "hardlink.csv: it is an input of the conversion (input.csv)" \
  --outline "$outline" --places input.csv --name Twee -o hardlink.csv
cmp -s input.csv places5.csv || fail "the input was overwritten"
cp "$outline" outline.geojson
run 2 "it is an input of the conversion" --outline outline.geojson --places places5.csv --name Twee -o outline.geojson
run 2 "there is no folder \"no-such-folder\"" $(pack places5.csv | sed 's|-o p.zmap|-o no-such-folder/p.zmap|')

if [ -n "$listener" ]; then
  [ ! -s requests ] || fail "requests reached the listener: $(cat requests)"
fi
[ "$failed" = 0 ] && echo "bad inputs: all checks passed"
exit "$failed"
