#!/bin/sh
# Signs a Windows program in place with Authenticode: SHA-256, with the
# product's name and home page, by the certificate and key in a PKCS#12 file.
# Usage: sign_program.sh PKCS12 PASSWORD_FILE HOST PROGRAM
set -eu
pkcs12=$1 password=$2 host=$3 program=$4
osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password" -h sha256 -n Quillmar -i "http://$host/" \
  -in "$program" -out "$program.signed" >/dev/null || { rm -f "$program.signed"; echo "cannot sign $program with $pkcs12" >&2; exit 1; }
mv "$program.signed" "$program"
