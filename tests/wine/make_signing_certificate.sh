#!/bin/sh
# Makes a throwaway certificate authority (FOLDER/ca.pem) and a code-signing
# certificate signed by it, with its key, in FOLDER/signer.p12 under the password
# in FOLDER/password: what a maker's certificate is, for the tests alone.
# Usage: make_signing_certificate.sh FOLDER
set -eu
folder=$1
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
quiet() { "$@" 2>/dev/null >/dev/null || { echo "make_signing_certificate: $* failed" >&2; exit 1; }; }
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Quillmar test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
quiet openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Quillmar test signer"
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\nbasicConstraints=CA:FALSE\n' >signer.ext
quiet openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext -out signer.pem
openssl rand -hex 16 >password
quiet openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password -out signer.p12
rm -f ca.key signer.key signer.csr signer.ext signer.pem ca.srl
