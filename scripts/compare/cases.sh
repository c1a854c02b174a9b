# The batches that compare-builds.sh runs with both builds: one function per case, case_NAME.
# Each runs in a fresh work folder (the current folder of its programs) with a fresh HOME, so a
# fresh record of issued numbers; the steps of a case share them, in order.
#
#   cli NAME ARGS...     one zentavo-batch run; status, standard output and error are compared
#   window NAME <<EOF    one run of the window, driven by the lines given (windowdrive.cpp);
#                        @WORK@ is the work folder; status, standard error (the debug lines) and
#                        the driver's log (every dialog, its text and the answer) are compared
#   case_env=(VAR=...)   added to the environment of the case's runs
# Every file left in the work folder, HOME and the program's folder (the window's 二维码/) is
# compared afterwards, the record's tables as a dump.
# shellcheck shell=bash disable=SC2034

tower_qmtr='http://qr.towerlink.example/qr_code.htm?NY01QMTR'

# ---- command line -------------------------------------------------------------------------------

case_cli01_help_and_bad_options() {
    cli help --help
    cli history-help history --help
    cli check-help check --help
    cli ports-out-of-range --ports 300
    cli start-not-a-number --start abc
    cli unknown-command frobnicate
}

case_cli02_hex_borderless() {
    cli batch --devices 3 --ports 2 --out out --list list.txt --manifest manifest.csv
}

case_cli03_hex_framed_company_font() {
    cli batch --framed --company "Voltbay Ltd" --number-font "Liberation Sans,30" --devices 2 --ports 3 \
        --out out --list - --manifest manifest.csv
    cli family-only-font --framed --number-font "Liberation Serif" --start 13000101 --devices 1 --ports 1 \
        --out out --manifest manifest2.csv
}

case_cli04_hex_device_codes() {
    cli device-codes --no-port-codes --no-decimal --separator : --id-byte 171 --devices 3 --out out \
        --list list.txt --manifest manifest.csv
    cli device-codes-framed --no-port-codes --framed --start 13000101 --devices 2 --out out --list -
}

case_cli05_hex_ff_switches() {
    cli no-ff-line --no-ff-line --devices 2 --ports 2 --out out --list list1.txt
    cli no-ff-tail --no-ff-tail --framed --start 13000101 --devices 2 --ports 2 --out out --list list2.txt \
        --manifest manifest2.csv
    cli both-off --no-ff-line --no-ff-tail --separator - --id-byte 0 --start 13000201 --devices 2 --ports 3 \
        --out out --list -
}

case_cli06_tower_borderless() {
    cli batch --tower --vendor QMTR --url "$tower_qmtr" --devices 2 --ports 3 --out out --list list.txt \
        --manifest manifest.csv
}

case_cli07_tower_framed() {
    cli one-label-per-device --tower --framed --ports 255 --devices 3 --company "Ampera" --out out --list -
    cli switches --tower --vendor WKLB --no-decimal --no-ff-line --framed --start 13000201 --devices 2 \
        --ports 2 --out out --list list2.txt --manifest manifest2.csv
}

case_cli08_list_only() {
    cli hex-to-stdout --no-pictures --devices 40 --ports 4 --list -
    cli tower-to-file --no-pictures --tower --start 13000101 --devices 5 --list list.txt --quiet
    cli unrecorded --no-pictures --no-registry --start 13000201 --devices 3 --list -
    cli list-and-manifest --no-pictures --start 13000301 --devices 2 --list list2.txt --manifest manifest.csv
}

case_cli09_pdf() {
    # Qt's PDF writer orders its font objects by a per-process hash seed (see compare-builds.sh).
    local seed=${COMPARE_PDF_HASH_SEED-0}
    [ -z "$seed" ] || case_env=(QT_HASH_SEED="$seed")
    cli roll --framed --devices 2 --ports 2 --out out --pdf out/roll.pdf
    cli sheet --tower --start 13000101 --devices 3 --ports 2 --out out --pdf sheet.pdf --sheet A4 --rows 3 --columns 2
    cli list-only-sized --no-pictures --start 13000201 --devices 2 --ports 1 --pdf list-only.pdf --label-size 40x30 \
        --margins 5 --gap 3,4
    cli too-small --start 13000301 --devices 1 --out out --pdf tiny.pdf --label-size 5x5
}

case_cli10_refused() {
    cli hex-collision --start 16777216 --out out
    cli company-too-long --framed --company "Norvane Charging Infrastructure and Services Company Limited" \
        --out out --no-auto-size
    cli url-too-long --url "http://platform.norvane.example/$(printf 'a%.0s' {1..3000})/" --out out
    cli separator-control --separator "$(printf 'a\tb')" --out out
    cli history-after history --csv
}

case_cli11_record_overlap() {
    cli first --devices 2 --ports 2 --out out
    cli overlap --devices 2 --ports 2 --out out
    cli start-next --start next --devices 2 --ports 2 --out out --list -
    cli reissue --reissue "reprint of damaged labels" --devices 1 --ports 2 --out out2
    cli other-family --tower --devices 2 --ports 2 --out out3
    cli check-issued check --devices 5 --ports 2
    cli check-free check --start 14000000 --ports 2
    cli history history
    cli history-csv history --csv
    cli history-device history --csv --device 13000001
    cli history-limit history --csv --limit 1
    cli history-prefix history --csv --prefix towerlink
}

case_cli12_registry_choice() {
    cli unrecorded-1 --no-registry --devices 2 --ports 2 --out out
    cli unrecorded-2 --no-registry --devices 2 --ports 2 --out out
    cli own-file --registry records/own.sqlite --devices 1 --ports 1 --out out2
    cli own-file-overlap --registry records/own.sqlite --devices 1 --ports 1 --out out2
    cli own-file-history history --csv --registry records/own.sqlite
    cli default-history history --csv
}

case_cli13_number_fonts() {
    cli no-such-family --number-font "No Such Family,20" --out out
    cli not-a-font --number-font ",," --out out
    cli narrow-large --number-font "Liberation Sans Narrow,44" --framed --devices 1 --ports 2 --out out \
        --manifest manifest.csv
    cli no-auto-size --no-auto-size --start 13000101 --devices 1 --ports 1 --out out --manifest manifest2.csv
}

case_cli14_bulk() {
    # Enough labels for the picture workers to finish out of order, and a list of many chunks.
    cli pictures --framed --devices 100 --ports 10 --out out --list list.txt --manifest manifest.csv
    cli list-only --no-pictures --tower --start 13000101 --devices 20000 --ports 4 --list list2.txt
}

# ---- the window ---------------------------------------------------------------------------------

case_win01_hex_borderless_save() {
    window batch-and-save <<'EOF'
set spin_devs 2
set spin_endpoints 3
click btn_start
dump textBrowser @WORK@/list-box.txt
dump label_batch_summary @WORK@/summary.txt
savefile @WORK@/saved-list.txt
click btn_save
EOF
}

case_win02_hex_framed_english() {
    case_env=(LANGUAGE=en_US LANG=en_US.UTF-8)
    window batch <<'EOF'
set check_velmar_use 0
set edit_name Voltbay Ltd
set combo_pin :
set spin_be 171
set check_ff_qr 0
set spin_devs 2
set spin_endpoints 2
click btn_start
dump textBrowser @WORK@/list-box.txt
dump label_batch_summary @WORK@/summary.txt
dump btn_start @WORK@/start-button.txt
EOF
}

case_win03_tower_borderless() {
    window batch <<EOF
set check_vmkj 1
set combo_vmk QMTR
set combo_url $tower_qmtr
set spin_devs 2
set spin_endpoints 2
click btn_start
dump textBrowser @WORK@/list-box.txt
dump label_batch_summary @WORK@/summary.txt
EOF
}

case_win04_tower_framed_list_only() {
    window list-then-save <<'EOF'
set check_vmkj 1
set check_velmar_use 0
set check_save_qr 0
set spin_devs 20
set spin_endpoints 4
click btn_start
dump textBrowser @WORK@/list-box.txt
dump label_batch_summary @WORK@/summary.txt
savefile @WORK@/saved-list.txt
click btn_save
EOF
}

case_win05_overlap_answers() {
    window four-batches <<'EOF'
set spin_devs 2
set spin_endpoints 2
click btn_start
answer 从
click btn_start
dump spin_start_value @WORK@/start-after-move.txt
dump textBrowser @WORK@/list-moved.txt
answer @destructive
reason reprint of damaged labels
click btn_start
dump textBrowser @WORK@/list-reissued.txt
answer 取消
click btn_start
dump textBrowser @WORK@/list-after-cancel.txt
dump label_batch_summary @WORK@/summary.txt
EOF
    # A second window on the same record: the numbers are issued; the operator cancels.
    window second-window <<'EOF'
set spin_devs 1
answer @reject
click btn_start
dump textBrowser @WORK@/second-list.txt
EOF
}

case_win06_refusals_device_codes() {
    window refusals-then-batch <<'EOF'
set spin_start_value 16777216
answer @ok
click btn_start
set spin_start_value 13000001
set check_velmar_use 0
set check_auto_size 0
set edit_name Norvane Charging Infrastructure and Services Company Limited
answer @ok
click btn_start
set edit_name Norvane
set check_auto_size 1
set check_num 0
set check_dec 0
set check_ff_data 0
set spin_devs 3
click btn_start
dump textBrowser @WORK@/list-box.txt
dump label_batch_summary @WORK@/summary.txt
EOF
}

case_win07_bulk() {
    # Enough labels for the picture workers to finish out of order, and a list box filled in
    # many chunks.
    window pictures-then-long-list <<'EOF'
set spin_devs 40
set spin_endpoints 10
click btn_start
dump textBrowser @WORK@/list-box-pictures.txt
set check_save_qr 0
set spin_start_value 13000101
set spin_devs 3000
click btn_start
dump textBrowser @WORK@/list-box-long.txt
dump label_batch_summary @WORK@/summary.txt
savefile @WORK@/saved-list.txt
click btn_save
EOF
}
