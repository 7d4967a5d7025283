#!/usr/bin/env bash
echo TODO; exit 77
