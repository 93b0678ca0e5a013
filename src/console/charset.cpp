// charset
